#pragma once
// A kept link, of which EC and S3 are made, as the objectives and the
// measures both take it. On the simple view of a network two proteins are
// linked when an edge joins them in either direction or both (one link, no
// direction); an alignment keeps a link of G1 when the partners of its two
// proteins are linked in G2. The objectives count kept links from the edit
// tallies as moves change them, the measures afresh from the pairs; one table
// of cases holds both to this rule.

namespace tolvar {

inline bool linkedOnSimpleView(bool edgeOneWay, bool edgeOtherWay) { return edgeOneWay || edgeOtherWay; }

inline bool keepsLink(bool linkedInG1, bool partnersLinkedInG2) { return linkedInG1 && partnersLinkedInG2; }

}  // namespace tolvar
