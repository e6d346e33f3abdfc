// The long options: taken out of the argument vector whole, before the
// classic line is joined, and run end to end with fixed seeds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "cli/long_options.h"
#include "cli/settings.h"
#include "fit/fit.h"
#include "run_kova.h"

namespace {

// The settings a successful case must leave. A plotFile of "" means no plot file was asked for.
// Since help defaults to false, most rows list only six values.
struct Expected {
    bool mc, tsv, version, seedGiven;
    std::uint32_t seed;
    const char *plotFile;
    bool help = false;
};

// One row of the table. When error is not empty, only the return value and the message are
// checked, so rest and expected are left as none or {}.
struct TakeCase {
    const char *name;
    std::vector<std::string> argv;
    std::vector<std::string> rest;  // the words left for the classic line
    Expected expected;
    const char *error;  // empty when the words are understood
};

// Lets gtest print a failing parameter by its case name rather than by its bytes.
std::ostream &operator<<(std::ostream &os, const TakeCase &c)
{
    return os << c.name;
}

// No flags set, no seed, seed 0 and no plot file, for cases where nothing long is named or the
// words are refused.
constexpr Expected none = {false, false, false, false, 0, ""};

// Each row gives the words in, the words left over, the settings expected and the message
// expected. The cases show the rules at work. A value is refused only when it names an option, so
// "-fits-tau.svg" is a plot file but "-noise" is refused. Words such as --tau or ---err are
// classic options written with extra dashes, so they stay in rest. When several words are wrong,
// only the first problem is reported. A value joined by "=" is taken whatever it looks like.
const TakeCase takeCases[] = {
    {"ClassicLineUntouched",
     {"kova", "-tab", "p.tab", "-noise", "35"},
     {"kova", "-tab", "p.tab", "-noise", "35"},
     none,
     ""},
    {"FlagsTakenOut",
     {"kova", "--mc", "-tab", "p.tab", "--tsv", "--version"},
     {"kova", "-tab", "p.tab"},
     {true, true, true, false, 0, ""},
     ""},
    {"SeedAndItsValue",
     {"kova", "-err", "20", "--seed", "4294967295"},
     {"kova", "-err", "20"},
     {false, false, false, true, 4294967295u, ""},
     ""},
    {"SeedWithEquals",
     {"kova", "--seed=0", "-err", "5"},
     {"kova", "-err", "5"},
     {false, false, false, true, 0, ""},
     ""},
    {"PlotTakesAnyWord",
     {"kova", "--plot", "-fits-tau.svg", "-tab", "t"},
     {"kova", "-tab", "t"},
     {false, false, false, false, 0, "-fits-tau.svg"},
     ""},
    {"ProgramNameIsNeverAnOption", {"--mc"}, {"--mc"}, none, ""},
    {"ClassicWordsAfterExtraDashesStayClassic",
     {"kova", "--tau", "1", "--table", "t", "--noise", "5", "---err", "3", "--helpme"},
     {"kova", "--tau", "1", "--table", "t", "--noise", "5", "---err", "3", "--helpme"},
     none,
     ""},
    {"HelpTakenOut",
     {"kova", "-err", "5", "--help"},
     {"kova", "-err", "5"},
     {false, false, false, false, 0, "", true},
     ""},
    {"UnknownLongWord",
     {"kova", "--tau", "1", "--mcx"},
     {},
     none,
     "unknown option --mcx (see kova --help)"},
    {"UnknownLongWordWithValue",
     {"kova", "--sed=1"},
     {},
     none,
     "unknown option --sed=1 (see kova --help)"},
    {"UnknownWordQuoted",
     {"kova", "--\x1b[2J"},
     {},
     none,
     "unknown option --\\x1b[2J (see kova --help)"},
    {"DashesAlone", {"kova", "--"}, {}, none, "unknown option -- (see kova --help)"},
    {"FirstProblemIsKept",
     {"kova", "--verbose", "--seed", "x"},
     {},
     none,
     "unknown option --verbose (see kova --help)"},
    {"FlagWithValue", {"kova", "--tsv=yes"}, {}, none, "--tsv takes no value"},
    {"PlotBeforeALongOption",
     {"kova", "--plot", "--tsv"},
     {},
     none,
     "--plot takes the name of the SVG file to write, not the option \"--tsv\""},
    {"PlotBeforeAClassicOption",
     {"kova", "--plot", "-noise", "45000"},
     {},
     none,
     "--plot takes the name of the SVG file to write, not the option \"-noise\""},
    {"SeedBeforeAnOption",
     {"kova", "--seed", "--tsv"},
     {},
     none,
     "--seed takes a whole number from 0 to 4294967295, not the option \"--tsv\""},
    {"DelaysBeforeAnOption",
     {"kova", "--delays", "-table"},
     {},
     none,
     "--delays takes 3 to 64 delays in seconds, comma-separated, not the option \"-table\""},
    {"PlotJoinedByEqualsTakesAnyWord",
     {"kova", "--plot=--tsv"},
     {"kova"},
     {false, false, false, false, 0, "--tsv"},
     ""},
    {"SeedRepeatedWithTheSameValue",
     {"kova", "--seed", "7", "--seed=007"},
     {"kova"},
     {false, false, false, true, 7, ""},
     ""},
    {"SeedGivenTwice",
     {"kova", "--seed", "1", "--seed", "2"},
     {},
     none,
     "--seed is given twice, as \"1\" and as \"2\""},
    {"PlotGivenTwice",
     {"kova", "--plot", "a.svg", "--plot=b.svg"},
     {},
     none,
     "--plot is given twice, as \"a.svg\" and as \"b.svg\""},
    {"SeedNotANumber",
     {"kova", "--seed", "x"},
     {},
     none,
     "--seed takes a whole number from 0 to 4294967295, not \"x\""},
    {"SeedTooLarge",
     {"kova", "--seed", "4294967296"},
     {},
     none,
     "--seed takes a whole number from 0 to 4294967295, not \"4294967296\""},
    {"SeedNegative",
     {"kova", "--seed", "-1"},
     {},
     none,
     "--seed takes a whole number from 0 to 4294967295, not \"-1\""},
    {"SeedMissing",
     {"kova", "-err", "5", "--seed"},
     {},
     none,
     "--seed takes a whole number from 0 to 4294967295, not \"\""},
    {"PlotMissing", {"kova", "--plot"}, {}, none, "--plot takes the name of the SVG file to write"},
};

class TakeExtensions : public testing::TestWithParam<TakeCase> {};

// Every row in turn: the words are split, then the outcome is compared field by field with the
// row.
TEST_P(TakeExtensions, SplitsTheArgumentVector)
{
    const TakeCase &c = GetParam();
    // These pointers point into the row's own strings, which outlive the call. The const_cast only
    // adapts them to takeExtensions' char ** parameter.
    std::vector<char *> argv;
    for (const std::string &w : c.argv)
        argv.push_back(const_cast<char *>(w.c_str()));
    Settings got;
    std::vector<std::string> rest;
    std::string error;
    const bool ok = takeExtensions(static_cast<int>(argv.size()), argv.data(), &got, &rest, &error);
    // Success must match exactly the rows whose expected error is the empty string.
    EXPECT_EQ(ok, *c.error == '\0');
    EXPECT_EQ(error, c.error);
    // A refused vector leaves rest and the settings unchecked, since their contents are not part
    // of what these rows expect.
    if (!ok)
        return;
    EXPECT_EQ(rest, c.rest);
    EXPECT_EQ(got.mc, c.expected.mc);
    EXPECT_EQ(got.tsv, c.expected.tsv);
    EXPECT_EQ(got.version, c.expected.version);
    EXPECT_EQ(got.seedGiven, c.expected.seedGiven);
    EXPECT_EQ(got.seed, c.expected.seed);
    EXPECT_EQ(got.plotFile, c.expected.plotFile);
    EXPECT_EQ(got.help, c.expected.help);
}

// Each test is named after its case, so case names must be unique and valid as test names.
INSTANTIATE_TEST_SUITE_P(Cases, TakeExtensions, testing::ValuesIn(takeCases),
                         [](const testing::TestParamInfo<TakeCase> &i) { return i.param.name; });

// takeExtensions on a vector of words.
bool take(std::vector<std::string> words, Settings *settings, std::string *error)
{
    // The words are taken by value, so data() gives writable char * without a cast. The leftover
    // words are collected and then dropped.
    std::vector<char *> argv;
    for (std::string &w : words)
        argv.push_back(w.data());
    std::vector<std::string> rest;
    return takeExtensions(static_cast<int>(argv.size()), argv.data(), settings, &rest, error);
}

// In both vectors the parse fails before or at --tsv. In "--plot --tsv", the --tsv is even taken
// as the plot's refused value. Even so, s.tsv must end up set, so a refusal is reported the way
// --tsv asks.
TEST(TakeExtensionsFault, LaterTsvStillSendsTheMessageToStandardError)
{
    for (const std::vector<std::string> &words :
         {std::vector<std::string>{"kova", "--verbose", "--tsv"},
          std::vector<std::string>{"kova", "--plot", "--tsv"}}) {
        Settings s;
        std::string error;
        EXPECT_FALSE(take(words, &s, &error));
        EXPECT_TRUE(s.tsv) << error;
    }
}

// The expected delays are parsed from the same texts to float. The EXPECT_EQ on the vectors then
// compares exactly, with no double literals rounding differently.
std::vector<float> floats(std::initializer_list<const char *> texts)
{
    std::vector<float> values;
    for (const char *t : texts)
        values.push_back(std::strtof(t, nullptr));
    return values;
}

// The accepted lists show that spaces around an item, a leading plus sign and either case of the
// exponent are all allowed.
TEST(Delays, ListOfThreeToSixtyFour)
{
    const struct {
        const char *list;
        std::vector<float> delays;
    } cases[] = {
        {"0.00193,0.00373,0.00722", floats({"0.00193", "0.00373", "0.00722"})},
        {"0.00193,0.00373,0.00722,0.0108", floats({"0.00193", "0.00373", "0.00722", "0.0108"})},
        {"1e-3, 2E-3 ,+3e-3", floats({"1e-3", "2e-3", "3e-3"})},
        {"2,3,4", floats({"2", "3", "4"})},  // milliseconds, surely, but a warning says so
    };
    for (const auto &c : cases) {
        Settings s;
        std::string error;
        EXPECT_TRUE(take({"kova", "--delays", c.list}, &s, &error)) << error;
        EXPECT_TRUE(s.delaysGiven);
        EXPECT_EQ(s.tau, c.delays) << c.list;
    }
    // The list is built with exactly maxDelays items. The next assertions show 64 items are
    // accepted and one more is refused.
    std::string many = "0.001";
    for (int k = 1; k < maxDelays; ++k)
        many += ",0.001";
    Settings s;
    std::string error;
    EXPECT_TRUE(take({"kova", "--delays=" + many}, &s, &error)) << error;
    EXPECT_EQ(s.tau.size(), static_cast<std::size_t>(maxDelays));
    // This reuses s, which already holds the 64 delays, so only the return value and the message
    // are checked. The quoted list appears cut short: 40 characters here, six "0.001," items then
    // "0.00".
    EXPECT_FALSE(take({"kova", "--delays", many + ",0.001"}, &s, &error));
    EXPECT_EQ(error, "--delays takes 3 to 64 delays; \"0.001,0.001,0.001,0.001,0.001,0.001,0.00\" "
                     "has 65");
}

// These lists are refused. An empty item from ",," or a trailing comma is quoted as "". A
// separator other than a comma makes the whole word one non-number. 1e39 is out of float range, so
// it is refused with 0, negatives and nan.
TEST(Delays, RefusedLists)
{
    const struct {
        std::vector<std::string> words;
        const char *error;
    } cases[] = {
        {{"kova", "--delays", "0.001,0.002"},
         "--delays takes 3 to 64 delays; \"0.001,0.002\" has 2"},
        {{"kova", "--delays", "0.001,2ms,0.003"}, "--delays takes numbers, not \"2ms\""},
        {{"kova", "--delays", "0.001;0.002;0.003"},
         "--delays takes numbers, not \"0.001;0.002;0.003\""},
        {{"kova", "--delays", "0.001,,0.003"}, "--delays takes numbers, not \"\""},
        {{"kova", "--delays", "0.001,0.002,0.003,"}, "--delays takes numbers, not \"\""},
        {{"kova", "--delays", "0.001,0,0.003"},
         "--delays: delays must be finite and above 0, not \"0\""},
        {{"kova", "--delays", "-0.001,0.002,0.003"},
         "--delays: delays must be finite and above 0, not \"-0.001\""},
        {{"kova", "--delays", "0.001,nan,0.003"},
         "--delays: delays must be finite and above 0, not \"nan\""},
        {{"kova", "--delays", "0.001,0.002,1e39"},
         "--delays: delays must be finite and above 0, not \"1e39\""},
        {{"kova", "--delays"}, "--delays takes 3 to 64 delays in seconds, comma-separated"},
        {{"kova", "--delays="}, "--delays takes 3 to 64 delays in seconds, comma-separated"},
        {{"kova", "--delays", "1,2,3", "--delays", "1,2,4"},
         "--delays is given twice, as \"1,2,3\" and as \"1,2,4\""},
    };
    for (const auto &c : cases) {
        Settings s;
        std::string error;
        EXPECT_FALSE(take(c.words, &s, &error));
        EXPECT_EQ(error, c.error);
    }
    Settings s;
    std::string error;
    // A repeated --delays is allowed when its values are numerically equal: "1,2,3" against
    // "1.0,2,3". This matches --seed 7 with --seed=007 in the table.
    EXPECT_TRUE(take({"kova", "--delays", "1,2,3", "--delays=1.0,2,3"}, &s, &error))
        << "the same delays twice";
}

// String-literal concatenation with the KOVA_SOURCE_DIR macro, so the example table is found
// wherever the tests run from.
const std::string example = KOVA_SOURCE_DIR "/examples/cbcaconh-j.tab";

// --plot-columns N: a whole number of columns from 1 to 1000, nothing else.
TEST(PlotColumns, WholeNumbersFromOneTo1000)
{
    const struct {
        std::vector<std::string> argv;
        // An empty error with 0 columns is the case where --plot-columns is not named: the default
        // must be 0.
        int columns;  // 0 where refused
        const char *error;
    } cases[] = {
        {{"kova", "--plot-columns", "4"}, 4, ""},
        {{"kova", "--plot-columns=1000"}, 1000, ""},
        {{"kova", "--plot-columns", "8", "--plot-columns=08"}, 8, ""},
        {{"kova"}, 0, ""},
        {{"kova", "--plot-columns", "0"},
         0,
         "--plot-columns takes a whole number of columns from 1 to 1000, not \"0\""},
        {{"kova", "--plot-columns", "1001"},
         0,
         "--plot-columns takes a whole number of columns from 1 to 1000, not \"1001\""},
        {{"kova", "--plot-columns", "2.5"},
         0,
         "--plot-columns takes a whole number of columns from 1 to 1000, not \"2.5\""},
        {{"kova", "--plot-columns", "-3"},
         0,
         "--plot-columns takes a whole number of columns from 1 to 1000, not \"-3\""},
        {{"kova", "--plot-columns", "--mc"},
         0,
         "--plot-columns takes a whole number of columns from 1 to 1000, not the option "
         "\"--mc\""},
        {{"kova", "--plot-columns", "3", "--plot-columns", "4"},
         0,
         "--plot-columns is given twice, as \"3\" and as \"4\""},
    };
    for (const auto &c : cases) {
        Settings settings;
        std::string error;
        // The last word is streamed on failure so the case can be told apart.
        EXPECT_EQ(take(c.argv, &settings, &error), *c.error == '\0') << c.argv.back();
        EXPECT_EQ(error, c.error);
        // The column count is compared only for accepted cases; refused ones leave the settings
        // unchecked.
        if (error.empty()) {
            EXPECT_EQ(settings.plotColumns, c.columns) << c.argv.back();
        }
    }
}

// runKova runs the whole program and captures standard output, standard error and the exit status.
TEST(ExtensionsEndToEnd, VersionAndBadValues)
{
    const RunResult v = runKova({"kova", "--version"});
    EXPECT_EQ(v.out, "kova 1.4.0\n");
    EXPECT_EQ(v.status, 0);

    const RunResult bad = runKova({"kova", "-err", "20", "--seed", "x"});
    // Without --tsv, a refusal is printed on standard output, prefixed "kova: ", with status 1.
    EXPECT_EQ(bad.out, "kova: --seed takes a whole number from 0 to 4294967295, not \"x\"\n");
    EXPECT_EQ(bad.status, 1);

    // With --tsv standard output is the table alone: messages go to stderr.
    const RunResult tsvBad = runKova({"kova", "--tsv", "--plot"});
    EXPECT_EQ(tsvBad.out, "");
    EXPECT_EQ(tsvBad.err, "kova: --plot takes the name of the SVG file to write\n");
    EXPECT_EQ(tsvBad.status, 1);
}

TEST(ExtensionsEndToEnd, SeedMakesTheErrorSimulationReproducible)
{
    const RunResult a = runKova({"kova", "-err", "20", "--seed", "12345"});
    const RunResult b = runKova({"kova", "--seed", "12345", "-err", "20"});
    // Seeds N + 1 ... N + 1000: a neighbouring N shares 999 trials.
    const RunResult c = runKova({"kova", "-err", "20", "--seed", "99999"});
    // Runs a and b differ only in where --seed stands, so the order of long and classic words must
    // not change the result.
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.out, b.out);
    // 12345 and 99999 give trial seeds 12346 to 13345 and 100000 to 100999. These share none, so
    // the reports must differ.
    EXPECT_NE(a.out, c.out);
    EXPECT_EQ(a.out.substr(0, 12), "S/N:   20.00");

    const RunResult tsv = runKova({"kova", "-err", "20", "--seed", "12345", "--tsv"});
    // The TSV header comes first. The next row starts with the signal-to-noise value 20 given by
    // -err.
    EXPECT_EQ(tsv.out.substr(0, tsv.out.find('\n') + 1), "snr\terr_A\terr_J\talias\n");
    EXPECT_EQ(tsv.out.substr(tsv.out.find('\n') + 1, 3), "20\t");
}

TEST(ExtensionsEndToEnd, PerPeakPrecisionIsReproducibleWithASeed)
{
    const std::vector<std::string> argv = {"kova",  "-tab", example,  "-noise",
                                           "45000", "--mc", "--seed", "2026"};
    // The same argument vector is run twice. With a seed, the per-peak precision must come out
    // identical.
    const RunResult a = runKova(argv), b = runKova(argv);
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.out, b.out);
    // referenceNote is the whole of stderr, so no progress output or extra warning may appear.
    EXPECT_EQ(a.err, referenceNote) << "no progress when stderr is not a terminal";
    // The classic report, each line extended by the two errors.
    const std::string classic = runKova({"kova", "-tab", example, "-noise", "45000"}).out;
    // The two reports are walked line by line in step, driven by the classic one. This relies on
    // every line ending in a newline.
    size_t at = 0, classicAt = 0;
    int lines = 0;
    while (classicAt < classic.size()) {
        const std::string want =
            classic.substr(classicAt, classic.find('\n', classicAt) - classicAt);
        const std::string got = a.out.substr(at, a.out.find('\n', at) - at);
        // Only "Assignment:" lines differ. Each keeps the classic text as its prefix and gains
        // exactly 49 characters starting with "  ERR_A: ". Every other line must match exactly.
        if (want.rfind("Assignment:", 0) == 0) {
            EXPECT_EQ(got.substr(0, want.size()), want);
            EXPECT_EQ(got.substr(want.size(), 9), "  ERR_A: ") << got;
            EXPECT_EQ(got.size(), want.size() + 49) << got;
            ++lines;
        } else {
            EXPECT_EQ(got, want);
        }
        classicAt = classic.find('\n', classicAt) + 1;
        at = a.out.find('\n', at) + 1;
    }
    // The example table yields seven assignment lines, so each must have been extended.
    EXPECT_EQ(lines, 7);
}

TEST(ExtensionsEndToEnd, MonteCarloNeedsTheNoise)
{
    // --mc without -noise is refused on standard output with status 1, before any trials run.
    const RunResult r = runKova({"kova", "-tab", example, "--mc"});
    EXPECT_EQ(r.out, "kova: --mc needs the noise level (-noise): each peak's trials draw noise at "
                     "its height / noise\n");
    EXPECT_EQ(r.status, 1);
}

TEST(ExtensionsEndToEnd, TsvReportHasAHeaderAndARowPerAssignment)
{
    const RunResult r = runKova({"kova", "-tab", example, "-noise", "45000", "--tsv"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1),
              "assignment\tline\tindex\theight\tsnr\trms\tA\tJ\trefit\tchi2\n");
    // The first 29 characters of the first data row fix the assignment, line, index, height and
    // snr columns for this example.
    EXPECT_EQ(r.out.substr(r.out.find('\n') + 1, 29), "1\t18\t9\t944933.688\t20.9985256\t");
    // A duplicate assignment in the table is warned about on stderr, before the reference note, so
    // the TSV on stdout stays a table alone.
    EXPECT_EQ(r.err,
              "Warning: line 15: assignment 3 was already fitted from line 11; this line's fit "
              "replaces it\n" +
                  referenceNote);
    const RunResult mc =
        runKova({"kova", "-tab", example, "-noise", "45000", "--tsv", "--mc", "--seed", "1"});
    // With --mc the header gains err_A, err_J and alias, placed between refit and chi2.
    EXPECT_EQ(
        mc.out.substr(0, mc.out.find('\n') + 1),
        "assignment\tline\tindex\theight\tsnr\trms\tA\tJ\trefit\terr_A\terr_J\talias\tchi2\n");
}

}  // namespace
