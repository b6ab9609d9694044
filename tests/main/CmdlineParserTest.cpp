/*
 * Checks how a command line is read: which options exist, what they print, which values they take
 * and what they leave in the program state. The parser tests pass their words to applyCommandLine,
 * which runs CmdlineParser::Apply on a ProgramState and returns the verdict together with the
 * captured standard output. Options act in two passes, as the pass column of cmdtab says, so the
 * printed order can differ from the order of the words. The last two tests start the whole program
 * with runTolvar instead and look at its output, its exit code and the files it leaves.
 */
#include "main/CmdlineParser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "main/ProgramState.h"
#include "main/RunFixtures.h"
#include "main/Version.h"
#include "support/TestSupport.h"

namespace {

struct ParseResult {
    bool applied;
    std::string output;
};

// Takes the words without a program name and by value, because the parser gets writable char
// pointers into them. State belongs to the caller and keeps what the options set, so a test can
// inspect it afterwards or apply a second command line to it.
ParseResult applyCommandLine(ProgramState& state, std::vector<std::string> args) {
    // The program name goes in before any pointer is taken: an insert moves the strings and would
    // leave earlier pointers dangling.
    args.insert(args.begin(), "tolvar");
    std::vector<char*> argv;
    // For an empty word &arg[0] points at its terminating zero, so "" reaches the parser as a
    // real, empty parameter.
    for (std::string& arg : args) argv.push_back(&arg[0]);
    // The closing null follows the C convention for argv. The count passed below comes from args,
    // not argv, so it leaves the null out: {"--pop", "2"} gives a count of 3 and four pointers.
    argv.push_back(nullptr);
    CmdlineParser parser(int(args.size()), argv.data());
    // Capturing starts after the parser is built, so only what Apply prints lands in the result.
    // Each capture has to be ended by GetCapturedStdout before the next one can start.
    testing::internal::CaptureStdout();
    bool applied = parser.Apply(state);
    return {applied, testing::internal::GetCapturedStdout()};
}

// Last line of the output whenever Apply refuses. It is a std::string so that literals can be
// joined to it with +.
const std::string kBailing = "There were command line errors, bailing out...\n";

}  // namespace

// Pins the option table in two parts: the first 24 rows by position, the later ones by name only.
TEST(CmdlineParserTest, TableHasEveryOptionInOrder) {
    const char* const expected[] = {"no-workfiles", "no-save", "accept-empty", "create",  "maxiter", "maxsecs",
                                    "maxsame",      "logfile", "logiter",      "threads", "config",  "c",
                                    "autosave",     "save",    "resume",       "groups",  "ntw",     "sif",
                                    "grsig",        "blast",   "seqsim",       "pop",     "undirected", "no-prematch"};
    // Runs parallel to expected: entry 15 is groups with 2 parameters, entry 16 ntw with 1. A new
    // name in one array needs its entry at the same place in the other.
    const unsigned params[] = {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 2, 2, 1, 2, 1, 0, 0};
    size_t rows = 0;
    // A null handler ends the table. The loop stops there or after 24 rows, so a table that is too
    // short shows up in the row count below and is not read past its end.
    for (; cmdtab[rows].handler && rows < 24; ++rows) {
        SCOPED_TRACE(expected[rows]);
        EXPECT_STREQ(cmdtab[rows].option, expected[rows]);
        EXPECT_EQ(cmdtab[rows].numParams, params[rows]);
        // Only the options that read files wait for the second pass.
        EXPECT_EQ(cmdtab[rows].pass, rows >= 16 && rows <= 20 ? 1u : 0u);
        // The null help text keeps these rows out of the list that --help prints after the
        // built-in page, where they are described already.
        EXPECT_EQ(cmdtab[rows].help, nullptr);
    }
    EXPECT_EQ(rows, 24u);
    // Later rows describe themselves for --help.
    for (size_t k = rows; cmdtab[k].handler; ++k) {
        SCOPED_TRACE(cmdtab[k].option);
        EXPECT_NE(cmdtab[k].usage, nullptr);
        EXPECT_NE(cmdtab[k].help, nullptr);
    }
    // Rows 10 and 11 are config and its short form c. One shared handler makes both spellings act
    // alike.
    EXPECT_EQ(cmdtab[10].handler, cmdtab[11].handler);
    // Options added later follow the original rows, each once.
    struct Added {
        const char* option;
        unsigned params;
        unsigned pass;
    };
    // The order of these rows carries no meaning, since each is searched for by name. Options with
    // further rows in the table may be missing here; the loop above still asks them for a usage
    // and a help text.
    const Added added[] = {
        {"grsig-auto", 1, 1}, {"algo", 1, 0},  {"el", 2, 1},   {"gw", 2, 1},      {"score", 1, 0},
        {"start", 1, 0},      {"truth", 1, 0}, {"quiet", 0, 0}, {"help", 0, 0}, {"version", 0, 0},
        {"seed", 1, 0},       {"islands", 1, 0},
    };
    for (const Added& row : added) {
        SCOPED_TRACE(row.option);
        // Counting the matches, and not stopping at the first, catches a missing row (0) as well
        // as a doubled one (2).
        size_t found = 0;
        for (size_t k = 24; cmdtab[k].handler; ++k) {
            if (strcmp(cmdtab[k].option, row.option) != 0) continue;
            ++found;
            EXPECT_EQ(row.params, cmdtab[k].numParams);
            EXPECT_EQ(row.pass, cmdtab[k].pass);
        }
        EXPECT_EQ(1u, found);
    }
}

// Compares the whole output of each command line, so the order of the lines counts too. An
// "Option:" line shows that the option was reached with enough parameters; a wrong value is
// reported after it, a wrong count in its place.
TEST(CmdlineParserTest, MessagesAndResults) {
    struct Case {
        // Words as typed after the program name. A word that starts with a dash is taken as the
        // next option and never as a parameter, which is why "--maxiter -5" is reported as 0
        // parameters given.
        std::vector<std::string> args;
        bool applied;
        std::string output;
    };
    // The second pass shows in the order of the output: "--seqsim s.txt C --groups A B" prints
    // groups first, then seqsim, and only then finds that C is no group. In the messages with \264
    // the octal escape stands for the single byte 0xB4, so those texts have to match byte for byte
    // and must not be re-encoded.
    const Case cases[] = {
        {{}, true, ""},
        {{"--maxiter", "7", "-maxsecs", "9", "---maxsame", "3"}, true,
         "Option: maxiter\nOption: maxsecs\nOption: maxsame\n"},
        {{"-"}, false, "Error: Malformed command line: empty option\n" + kBailing},
        {{"--"}, false, "Error: Malformed command line: empty option\n" + kBailing},
        {{"--bogus"}, false, "Error: Unknown option: \"bogus\"\n" + kBailing},
        {{"--Create"}, false, "Error: Unknown option: \"Create\"\n" + kBailing},
        {{"--ntw"}, false, "Error: Option \"ntw\": Need 1 params, got 0\n" + kBailing},
        {{"--ntw", "--create"}, false, "Error: Option \"ntw\": Need 1 params, got 0\n" + kBailing},
        {{"--groups", "A", "--create"}, false, "Error: Option \"groups\": Need 2 params, got 1\n" + kBailing},
        {{"--maxiter", "-5"}, false, "Error: Option \"maxiter\": Need 1 params, got 0\n" + kBailing},
        {{"--no-save", "extra"}, false, "Option: no-save\nError: No context for \"extra\"\n" + kBailing},
        {{"stray"}, false, "Error: No context for \"stray\"\n" + kBailing},
        {{"--pop", "0"}, false, "Option: pop\nError: Option \"pop\": \"0\" is out of range (2 to 1000000)\n" + kBailing},
        {{"--pop", "1"}, false, "Option: pop\nError: Option \"pop\": \"1\" is out of range (2 to 1000000)\n" + kBailing},
        {{"--pop", "2"}, true, "Option: pop\n"},
        {{"--pop", "many"}, false, "Option: pop\nError: Option \"pop\": \"many\" is not a whole number\n" + kBailing},
        {{"--pop", "4294967295"}, false,
         "Option: pop\nError: Option \"pop\": \"4294967295\" is out of range (2 to 1000000)\n" + kBailing},
        // A number is read whole or refused: no part of a word is taken for it.
        {{"--maxiter", "lots"}, false, "Option: maxiter\nError: Option \"maxiter\": \"lots\" is not a whole number\n" + kBailing},
        {{"--maxiter", "10x"}, false, "Option: maxiter\nError: Option \"maxiter\": \"10x\" is not a whole number\n" + kBailing},
        {{"--maxsecs", "1e3"}, false, "Option: maxsecs\nError: Option \"maxsecs\": \"1e3\" is not a whole number\n" + kBailing},
        {{"--threads", "0x10"}, false, "Option: threads\nError: Option \"threads\": \"0x10\" is not a whole number\n" + kBailing},
        {{"--seq-weight", "0,5"}, false, "Option: seq-weight\nError: Option \"seq-weight\": \"0,5\" is not a number\n" + kBailing},
        {{"--seq-weight", "0x1p-1"}, false, "Option: seq-weight\nError: Option \"seq-weight\": \"0x1p-1\" is not a number\n" + kBailing},
        {{"--seq-weight", "0.5x"}, false, "Option: seq-weight\nError: Option \"seq-weight\": \"0.5x\" is not a number\n" + kBailing},
        {{"--seq-weight", "0.5.7"}, false, "Option: seq-weight\nError: Option \"seq-weight\": \"0.5.7\" is not a number\n" + kBailing},
        {{"--seq-weight", "0.5e"}, false, "Option: seq-weight\nError: Option \"seq-weight\": \"0.5e\" is not a number\n" + kBailing},
        {{"--seq-weight", "1e-400"}, false, "Option: seq-weight\nError: Option \"seq-weight\": \"1e-400\" is too small to tell from 0\n" + kBailing},
        {{"--seq-weight", "5e-1"}, true, "Option: seq-weight\n"},
        // A limit that does not fit 32 bits is refused, not wrapped to "no limit".
        {{"--maxiter", "4294967296"}, false,
         "Option: maxiter\nError: Option \"maxiter\": \"4294967296\" is out of range (0 to 4294967295)\n" + kBailing},
        {{"--threads", "100000"}, false,
         "Option: threads\nError: Option \"threads\": \"100000\" is out of range (0 to 1024)\n" + kBailing},
        {{"--logfile", ""}, false, "Option: logfile\nError: Option \"logfile\": the parameter is empty\n" + kBailing},
        {{"--save", ""}, false, "Option: save\nError: Option \"save\": the parameter is empty\n" + kBailing},
        {{"--autosave", ""}, false, "Option: autosave\nError: Option \"autosave\": the parameter is empty\n" + kBailing},
        {{"--groups", "A", ""}, false, "Option: groups\nError: Option \"groups\": the parameter is empty\n" + kBailing},
        {{"--groups", "A", "A", "--seqsim", "s.txt", "A"}, false,
         "Option: groups\nError: Option \"groups\": the two names must differ, \"A\" is given for both\n" + kBailing},
        // An option that holds one value refuses a second, whichever pass it acts in;
        // those that read one more file or key may stand again.
        {{"--export", "x.graphml", "--maxiter", "1", "--export", "y.graphml"}, false,
         "Option: export\nOption: maxiter\nError: Option \"export\" is given more than once: give it once\n" + kBailing},
        {{"--objective", "s3", "--objective", "ec"}, false,
         "Option: objective\nError: Option \"objective\" is given more than once: give it once\n" + kBailing},
        {{"--save", "a", "--save", "a"}, false,
         "Option: save\nError: Option \"save\" is given more than once: give it once\n" + kBailing},
        {{"--seqsim", "s.txt", "", "--seqsim", "t.txt", ""}, false,
         "Error: Option \"seqsim\" is given more than once: give it once\n" + kBailing},
        {{"--blast", "a.blast", "--blast", "b.blast"}, false,
         "Error: Option \"blast\" is given more than once: give it once\n" + kBailing},
        {{"--no-save", "-no-save"}, false,
         "Option: no-save\nError: Option \"no-save\" is given more than once: give it once\n" + kBailing},
        {{"-c", "weightGED=1", "--config", "weightPairsum=1", "-c", "weightGED=2"}, true,
         "Option: c\nOption: config\nOption: c\n"},
        {{"-c", "a=b=c"}, true, "Option: c\n"},
        {{"--config", "weightGED"}, false,
         "Option: config\nError: Option \"config\": \"weightGED\" is not of the form key=value\n" + kBailing},
        {{"--config", "weightGED= 2"}, false,
         "Option: config\nError: Option \"config\": \"weightGED= 2\" contains a blank\n" + kBailing},
        {{"--config", ""}, false, "Option: config\nError: Option \"config\": the parameter is empty\n" + kBailing},
        {{"--sif", "x.sif", "A"}, false, "Option: sif\nError: option \264sif\264: Unknown group \"A\"\n" + kBailing},
        {{"--groups", "A", "B", "--grsig", "x.sigs", "b"}, false,
         "Option: groups\nOption: grsig\nError: option \264grsig\264: Unknown group \"b\"\n" + kBailing},
        {{"--seqsim", "s.txt", "C", "--groups", "A", "B"}, false,
         "Option: groups\nOption: seqsim\nError: option \264seqsim\264: Unknown group \"C\"\n" + kBailing},
        {{"--algo", "annealing"}, false,
         "Option: algo\nError: option \264algo\264: Unknown algorithm \"annealing\" (colony or anneal)\n" + kBailing},
        // A pass-0 error is reported before any file option acts.
        {{"--seqsim", "s.txt", "", "--bogus"}, false, "Error: Unknown option: \"bogus\"\n" + kBailing},
        {{"--seqsim", "s.txt", "", "--ntw"}, false, "Error: Option \"ntw\": Need 1 params, got 0\n" + kBailing},
        {{"--seed", "12x"}, false, "Option: seed\nError: Option \"seed\": \"12x\" is not a whole number\n" + kBailing},
        {{"--seed", ""}, false, "Option: seed\nError: Option \"seed\": \"\" is not a whole number\n" + kBailing},
        {{"--seed", "+5"}, true, "Option: seed\n"},
        {{"--seed", "5.0"}, false, "Option: seed\nError: Option \"seed\": \"5.0\" is not a whole number\n" + kBailing},
        {{"--seed", "18446744073709551616"}, false,
         "Option: seed\nError: Option \"seed\": \"18446744073709551616\" is out of range (0 to "
         "18446744073709551615)\n" +
             kBailing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.args));
        // A fresh state for each case, as settings made by one command line would otherwise still
        // be there for the next.
        ProgramState state(nullptr);
        ParseResult result = applyCommandLine(state, c.args);
        EXPECT_EQ(result.applied, c.applied);
        EXPECT_EQ(result.output, c.output);
    }
}

// The parameter is N or N:K, with N from 1 to 64 and K from 0 to N. So "4:3" gives 4 islands and 3
// colonies, while "4:5" is refused with the range 0 to 4 that follows from its own N.
TEST(CmdlineParserTest, IslandsTakeACountAndTheirColonies) {
    struct Case {
        const char* text;
        unsigned islands;  // 0: refused
        unsigned colonies;
        // The part of the message after the option's name; empty for accepted rows, where it is
        // not looked at.
        const char* error;
    };
    // Without K the count comes from defaultIslandColonies, so the first row follows that function
    // if its rule changes. A sign is a matter of form here: "+4" is refused, although --seed takes
    // "+5".
    const Case cases[] = {
        {"4", 4, tolvar::RunOptions::defaultIslandColonies(4), ""},
        {"4:3", 4, 3, ""},
        {"1:0", 1, 0, ""},
        {"64:64", 64, 64, ""},
        {"0", 0, 0, "\"0\" is out of range (1 to 64)"},
        {"65", 0, 0, "\"65\" is out of range (1 to 64)"},
        {"4:5", 0, 0, "\"5\" is out of range (0 to 4)"},
        {"4:", 0, 0, "\"4:\" is not of the form N or N:K"},
        {":1", 0, 0, "\":1\" is not of the form N or N:K"},
        {"4:1:1", 0, 0, "\"4:1:1\" is not of the form N or N:K"},
        {"+4", 0, 0, "\"+4\" is not of the form N or N:K"},
        {"four", 0, 0, "\"four\" is not of the form N or N:K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ProgramState state(nullptr);
        ParseResult result = applyCommandLine(state, {"--islands", c.text});
        EXPECT_EQ(result.applied, c.islands != 0);
        // 0 can mark refusal because no accepted N is 0. Refused rows end here, since their island
        // and colony numbers are placeholders and say nothing about the state.
        if (c.islands == 0) {
            EXPECT_EQ(result.output, std::string("Option: islands\nError: Option \"islands\": ") + c.error + "\n" +
                                         kBailing);
            continue;
        }
        EXPECT_EQ(state.options.islands, c.islands);
        EXPECT_EQ(state.options.islandColonies, c.colonies);
    }
}

// Covers both ends of the range: 18446744073709551615 is 2^64 - 1, the largest value that fits,
// and one more is refused in MessagesAndResults.
TEST(CmdlineParserTest, SeedTakesAnyUnsigned64BitNumber) {
    for (const char* text : {"0", "42", "18446744073709551615"}) {
        SCOPED_TRACE(text);
        ProgramState state(nullptr);
        // A separate flag tells whether a seed was given, because 0 is a valid seed and could not
        // also mean "none".
        EXPECT_FALSE(state.options.seedGiven);
        ParseResult result = applyCommandLine(state, {"--seed", text});
        EXPECT_TRUE(result.applied);
        EXPECT_EQ(result.output, "Option: seed\n");
        EXPECT_TRUE(state.options.seedGiven);
        EXPECT_EQ(state.options.seed, strtoull(text, nullptr, 10));
    }
}

// Follows each option to the field it sets. Some fields live in state.settings and others in
// state.options, so an option moved from one to the other has to be moved here as well.
TEST(CmdlineParserTest, OptionsSetTheirSettings) {
    ProgramState state(nullptr);
    ParseResult result = applyCommandLine(
        state, {"--threads", "4", "--undirected", "--no-prematch", "--no-workfiles", "--accept-empty", "--create",
                "--no-save", "--autosave", "60", "--logiter", "5", "--logfile", "run.log", "--pop", "-", "300"});
    // "-" alone is malformed: the options before it keep their effect.
    EXPECT_FALSE(result.applied);
    const UserSettings& settings = state.settings;
    const tolvar::RunOptions& options = state.options;
    EXPECT_EQ(options.numThreads, 4u);
    EXPECT_EQ(settings.forceUndirectedEdges, 1u);
    // This option clears a flag where its neighbours set one, hence the 0.
    EXPECT_EQ(settings.matchSameNames, 0u);
    EXPECT_EQ(options.noWorkfiles, 1u);
    EXPECT_EQ(options.acceptEmpty, 1u);
    EXPECT_EQ(options.createState, 1u);
    EXPECT_EQ(options.noSave, 1u);
    EXPECT_EQ(options.autosaveSecs, 60u);
    EXPECT_EQ(options.logIterations, 5u);
    EXPECT_EQ(options.logFile, "run.log");

    // A new state, because the first one went through a refused command line. The values are the
    // limits of a 32-bit field: 0 and 4294967295, which is 2^32 - 1, must both arrive unchanged.
    ProgramState numbers(nullptr);
    ASSERT_TRUE(applyCommandLine(numbers, {"--pop", "300", "--maxiter", "0", "--maxsecs", "4294967295"}).applied);
    EXPECT_EQ(numbers.settings.maxAgents, 300u);
    EXPECT_EQ(numbers.options.maxIterations, 0u);
    EXPECT_EQ(numbers.options.maxSecs, 4294967295u);

    // Numbers beyond the field are refused and leave the setting as it was.
    ProgramState refused(nullptr);
    // Cut down to 32 bits, 99999999999 would become 1215752191, a limit that looks plausible. The
    // 0 checked next shows that nothing was stored.
    EXPECT_FALSE(applyCommandLine(refused, {"--maxsecs", "99999999999"}).applied);
    EXPECT_EQ(refused.options.maxSecs, 0u);

    // Both command lines go to the same state: the second one replaces the algorithm set by the
    // first and brings back the default, whose name on the command line is colony.
    ProgramState algorithms(nullptr);
    EXPECT_EQ(algorithms.options.algorithm, ALGO_TOLVAR);
    ASSERT_TRUE(applyCommandLine(algorithms, {"--algo", "anneal"}).applied);
    EXPECT_EQ(algorithms.options.algorithm, ALGO_ANNEAL);
    ASSERT_TRUE(applyCommandLine(algorithms, {"--algo", "colony"}).applied);
    EXPECT_EQ(algorithms.options.algorithm, ALGO_TOLVAR);
}

TEST(CmdlineParserTest, ResumeNamesTheSaveFileUnlessOneIsGiven) {
    testsupport::ScopedTempDir dir;  // for the lock files of the names
    ProgramState resumed(nullptr);
    // With --resume alone the file that is read is also the one saved to.
    ASSERT_TRUE(applyCommandLine(resumed, {"--resume", "r.state"}).applied);
    EXPECT_EQ(resumed.options.resumeFile, "r.state");
    EXPECT_EQ(resumed.options.saveFile, "r.state");

    ProgramState saved(nullptr);
    // Here --save comes first, and --resume must not overwrite the name it gave. Together with the
    // case after it this makes an explicit --save win in either order.
    ASSERT_TRUE(applyCommandLine(saved, {"--save", "s.state", "--resume", "r.state"}).applied);
    EXPECT_EQ(saved.options.saveFile, "s.state");

    // A later --save replaces the name that --resume gave.
    ProgramState later(nullptr);
    // The name taken over from --resume does not count as a first --save, so this is accepted and
    // not reported as an option given twice.
    ASSERT_TRUE(applyCommandLine(later, {"--resume", "r.state", "--save", "s.state"}).applied);
    EXPECT_EQ(later.options.saveFile, "s.state");
}

// A group is stored as its position in --groups: with "A B", A is 0 and B is 1. The name is looked
// up in the second pass, after --groups has acted, which lets --seqsim stand before it.
TEST(CmdlineParserTest, GroupNamesResolveWhereverGroupsStands) {
    struct Case {
        std::vector<std::string> args;
        unsigned group;
    };
    // The last row has no --groups at all: an empty name is accepted there and means group 0.
    const Case cases[] = {
        {{"--seqsim", "s.txt", "B", "--groups", "A", "B"}, 1},
        {{"--groups", "A", "B", "--seqsim", "s.txt", "A"}, 0},
        {{"--seqsim", "s.txt", ""}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.args));
        ProgramState state(nullptr);
        ASSERT_TRUE(applyCommandLine(state, c.args).applied);
        // The test never writes s.txt, so Apply has to succeed with the name alone.
        EXPECT_EQ(state.settings.seqSimFile, "s.txt");
        EXPECT_EQ(state.settings.seqSimGroup, c.group);
    }
}

TEST(CmdlineParserTest, HelpWithoutArgumentsAndExitCodeOfErrors) {
    testsupport::ScopedTempDir dir;
    // No words at all is a request for help and not an error, so the exit code is 0.
    testsupport::RunResult help = testsupport::runTolvar({});
    EXPECT_EQ(help.exitCode, 0);
    // The expected page is kept as text next to this file (whose __FILE__ is
    // relative when ccache compiles it, so the source folder names it).
    std::string expected = testsupport::readFile(std::string(TOLVAR_SOURCE_DIR) + "/tests/main/builtin-help.txt");
    // Stops here if the page came out empty, since a comparison with nothing would prove nothing.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(help.output, expected);
    // Asking for help must leave no file behind, neither a log nor a saved state.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

    // net.ntw does not exist in the fresh directory, yet only the unknown option is reported: it
    // is found in the first pass, before --ntw gets to act.
    testsupport::RunResult bad = testsupport::runTolvar({"--ntw", "net.ntw", "--bogus"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.output, "Error: Unknown option: \"bogus\"\n" + kBailing +
                              "Run the program with no parameters for a quick help.\n\n");
}

// --help and --version are answered before the command line is applied, so
// neither an unknown option nor a missing file stops them.
TEST(CmdlineParserTest, HelpAndVersionOptions) {
    testsupport::ScopedTempDir dir;
    std::string builtin = testsupport::readFile(std::string(TOLVAR_SOURCE_DIR) + "/tests/main/builtin-help.txt");
    // One, two and three dashes all work, and help is found behind other words. In the third list
    // --help stands before --version and wins. The first list names its type because the element
    // type of the whole range is deduced from it.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"--bogus", "-help"}, {"--ntw", "absent.ntw", "---help", "--version"}}) {
        SCOPED_TRACE(joined(args));
        testsupport::RunResult help = testsupport::runTolvar(args);
        EXPECT_EQ(help.exitCode, 0);
        // Has to be an ASSERT: if the output were shorter than the page, the substr in the next
        // step would throw.
        ASSERT_EQ(help.output.substr(0, builtin.size()), builtin);
        std::vector<std::string> beyond = splitLines(help.output.substr(builtin.size()));
        // Guards the two fixed indexes that follow.
        ASSERT_GE(beyond.size(), 2u);
        EXPECT_EQ(beyond[0], "");
        EXPECT_EQ(beyond[1], "Options beyond the built-in help:");
        // Every described option of the table, in table order, and nothing else
        // starts a line.
        std::vector<std::string> listed, described;
        // Takes the name between the dashes and the first blank: in "--score <alignment file>" the
        // blank is at 7, so 5 characters from position 2 give "score". Indented lines continue a
        // description and are passed over.
        for (size_t i = 2; i < beyond.size(); ++i)
            if (beyond[i].compare(0, 2, "--") == 0) listed.push_back(beyond[i].substr(2, beyond[i].find(' ') - 2));
        // Rows without a help text are left out, as the built-in page covers them. Comparing
        // vectors and not sets makes the order count.
        for (const CmdEntry* entry = cmdtab; entry->handler; ++entry)
            if (entry->help) described.push_back(entry->option);
        EXPECT_EQ(listed, described);
        // Each option is described once, in the built-in help or after it.
        std::set<std::string> seen;
        // Goes over the whole output, built-in page included. insert reports false in second when
        // a name is already there, so an option described in both parts fails here.
        for (const std::string& line : splitLines(help.output))
            if (line.compare(0, 2, "--") == 0) {
                EXPECT_TRUE(seen.insert(line.substr(2, line.find(' ') - 2)).second) << line;
            }
        EXPECT_TRUE(contains(help.output, "--score <alignment file> * Print the scores"));
    }
    // The reverse order of the case above: --version comes first and wins over --help, again in
    // spite of the unknown option.
    testsupport::RunResult version = testsupport::runTolvar({"--bogus", "--version", "--help"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, std::string("tolvar ") + tolvarVersion() + "\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}
