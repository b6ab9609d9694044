/*
 * Picks the smaller network by two strict comparisons, so 0 comes out whenever neither makes group
 * 1 smaller.
 */
#include "input/G1Group.h"

namespace tolvar {

unsigned g1Group(const NetworkSize& group0, const NetworkSize& group1) {
    const bool fewerProteins = group1.proteins < group0.proteins;
    const bool fewerLinks = group1.proteins == group0.proteins && group1.links < group0.links;
    return fewerProteins || fewerLinks ? 1 : 0;
}

}  // namespace tolvar
