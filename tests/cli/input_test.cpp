// The settings that the option parser leaves, for the lines it returns on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cli/classic_line.h"
#include "cli/run_control.h"
#include "fixtures.h"

namespace {

// The argument words a shell would pass for a line of words without blanks:
// the line split at its blanks (joinCommandLine undone).
std::vector<std::string> argumentsOf(const std::string &line)
{
    std::vector<std::string> words;
    std::size_t from = 0;
    // Splits at each single blank: two blanks in a row give an empty word, and a trailing blank
    // ends the last word. For example, "kova -noise 35 " gives kova, -noise and 35.
    for (std::size_t blank = line.find(' '); blank != std::string::npos;
         blank = line.find(' ', from)) {
        words.push_back(line.substr(from, blank - from));
        from = blank + 1;
    }
    // Only text after the last blank is added here; a line that ends in a blank, as every joined
    // line does, adds nothing more.
    if (from < line.size())
        words.push_back(line.substr(from));
    return words;
}

// Parses a joined line as a shell would pass its words. When the caller asks for no problem text,
// it goes to a throwaway string, so readOptions always gets a valid pointer.
InputStop readLine(const char *line, Settings *s, std::string *problem = nullptr)
{
    std::string ignored;
    return readOptions(argumentsOf(line), s, problem != nullptr ? problem : &ignored);
}

float f(const char *text)
{
    // strtof reads straight to float, so an expected value is the float that one rounding gives,
    // which the bit-for-bit comparison below needs.
    return std::strtof(text, nullptr);
}

// What a parse should leave. simErr is 1 in the cases given -err or a program name ending in err,
// and 0 otherwise.
struct Expected {
    std::string tab;
    float t0, t1, t2;
    float noise;
    float sn;
    int simErr;
};

// A line of words and what parsing it should leave; the name becomes the test's suffix.
struct InputCase {
    const char *name;
    const char *line;
    Expected expected;
};

std::ostream &operator<<(std::ostream &os, const InputCase &c)
{
    // The line is printed in quotes so its trailing blank shows when a case fails.
    return os << c.name << ": \"" << c.line << '"';
}

// The default delays, read the same single-rounded way, so any case that sets no -tau expects
// exactly these bits.
const float d0 = f("0.00193"), d1 = f("0.00373"), d2 = f("0.00722");

// Every line ends in a blank as joinCommandLine leaves it, and every case returns InputStop::None.
// A value that is missing or not a number leaves its field at the default. In OneDelayOnly, one
// -tau value replaces tau0 alone and keeps d1 and d2. In FirstTauWins, the second -tau changes
// nothing.
const InputCase inputCases[] = {
    {"NothingGiven", "kova ", {"", d0, d1, d2, 0.0f, 0.0f, 0}},
    {"AllOptions",
     "kova -tab p.tab -tau 0.002 0.004 0.008 -noise 35 ",
     {"p.tab", f("0.002"), f("0.004"), f("0.008"), 35.0f, 0.0f, 0}},
    {"OptionsInAnyOrderAmongStrayWords",
     "kova x -noise 2.5e1 y -tab q.tab z ",
     {"q.tab", d0, d1, d2, 25.0f, 0.0f, 0}},
    {"OneDelayOnly", "kova -tau 0.01 ", {"", f("0.01"), d1, d2, 0.0f, 0.0f, 0}},
    {"DelaysStopAtAWord",
     "kova -tau 0.01 0.02 -noise 3 ",
     {"", f("0.01"), f("0.02"), d2, 3.0f, 0.0f, 0}},
    {"FirstTauWins",
     "kova -tau 0.01 0.02 0.03 -tau 1 2 3 ",
     {"", f("0.01"), f("0.02"), f("0.03"), 0.0f, 0.0f, 0}},
    {"HalfReadWordAfterAStopIsNoValue",
     "kova -tau 0.01 x 8ms ",
     {"", f("0.01"), d1, d2, 0.0f, 0.0f, 0}},
    {"TauInsideTableName",
     "kova -tab peaks-tau.tab -tau 0.001 0.002 0.003 ",
     {"peaks-tau.tab", 0.001f, 0.002f, 0.003f, 0.0f, 0.0f, 0}},
    {"TablePrefix", "kova -table t.tab ", {"t.tab", d0, d1, d2, 0.0f, 0.0f, 0}},
    {"UpperCaseIgnored", "kova -TAB t.tab ", {"", d0, d1, d2, 0.0f, 0.0f, 0}},
    {"TableNamedNoise", "kova -tab -noise 5 ", {"-noise", d0, d1, d2, 5.0f, 0.0f, 0}},
    {"NoiseWithoutValue", "kova -noise ", {"", d0, d1, d2, 0.0f, 0.0f, 0}},
    {"NoiseWordNotANumber", "kova -noise abc ", {"", d0, d1, d2, 0.0f, 0.0f, 0}},
    {"PlusSignAndExponent", "kova -noise +1.5E+2 ", {"", d0, d1, d2, 150.0f, 0.0f, 0}},
    {"ErrSetsRatioAndMode", "kova -err 20 ", {"", d0, d1, d2, 0.0f, 20.0f, 1}},
    {"NegativeRatioAccepted", "kova -err -5 ", {"", d0, d1, d2, 0.0f, -5.0f, 1}},
    {"ErrWithTable", "kova -tab t.tab -err 5 ", {"t.tab", d0, d1, d2, 0.0f, 5.0f, 1}},
    {"TabsAreWhiteSpace", "kova -noise\t4 ", {"", d0, d1, d2, 4.0f, 0.0f, 0}},
    // An option word inside a word does not count: the options given
    // after such a file name are the ones used.
    {"TauSeriesTableKeepsGivenDelays",
     "kova -tab ubq-tau-series.tab -noise 35 -tau 0.002 0.004 0.0075 ",
     {"ubq-tau-series.tab", f("0.002"), f("0.004"), f("0.0075"), 35.0f, 0.0f, 0}},
    {"NoiseInsideTableName",
     "kova -tab ubq-noise.tab -noise 35 ",
     {"ubq-noise.tab", d0, d1, d2, 35.0f, 0.0f, 0}},
    {"ErrInsideTableName", "kova -tab hsqc-err.tab ", {"hsqc-err.tab", d0, d1, d2, 0.0f, 0.0f, 0}},
    {"TauInsideProgramDirectory",
     "/opt/nmr-tau/bin/kova -tau 0.01 ",
     {"", f("0.01"), d1, d2, 0.0f, 0.0f, 0}},
    {"ProgramNameEndingInErr", "kova-err 20 ", {"", d0, d1, d2, 0.0f, 20.0f, 1}},
    {"ProgramPathEndingInErr", "/usr/bin/kova-err 7 ", {"", d0, d1, d2, 0.0f, 7.0f, 1}},
    {"ExtraDashesStillCount", "kova --noise 3 --tau 0.01 ", {"", f("0.01"), d1, d2, 3.0f, 0.0f, 0}},
    {"DashesInsideAWordDoNot", "kova a--noise 3 ", {"", d0, d1, d2, 0.0f, 0.0f, 0}},
};

// A parameterised fixture with no state of its own; each InputCase runs LeavesSettings once.
class Input : public testing::TestWithParam<InputCase> {};

// Floats compared bit for bit: the parser must round each number once.
void expectSameFloat(float got, float want, const char *what)
{
    // The message names the field and both values, so one failing field among several can be told
    // apart.
    EXPECT_TRUE(sameBits(got, want)) << what << ": got " << got << ", want " << want;
}

void expectSettings(const Settings &s, const Expected &expected)
{
    EXPECT_EQ(s.nmrDrawTab, expected.tab);
    // Every case expects exactly three delays. Without this check, the indexing below could read
    // past the end. ASSERT_EQ returns from this helper only, so the remaining fields go unchecked
    // when the count is wrong.
    ASSERT_EQ(s.tau.size(), 3u);
    expectSameFloat(s.tau[0], expected.t0, "tau0");
    expectSameFloat(s.tau[1], expected.t1, "tau1");
    expectSameFloat(s.tau[2], expected.t2, "tau2");
    expectSameFloat(s.NOISE, expected.noise, "NOISE");
    expectSameFloat(s.SN, expected.sn, "SN");
    EXPECT_EQ(s.SIM_ERR, expected.simErr);
}

TEST_P(Input, LeavesSettings)
{
    const InputCase &c = GetParam();
    Settings s;
    std::string problem;
    // The problem text is streamed on failure, so an unexpected stop shows the parser's reason.
    EXPECT_EQ(readLine(c.line, &s, &problem), InputStop::None) << problem;
    expectSettings(s, c.expected);
}

// The lambda names each instance after its case, as in Cases/Input.LeavesSettings/AllOptions. Case
// names must therefore be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Input, testing::ValuesIn(inputCases),
                         [](const testing::TestParamInfo<InputCase> &i) { return i.param.name; });

TEST(InputNumbers, RoundStraightToSinglePrecision)
{
    // The decimal lies just above 1 + 2^-24, the midpoint between 1.0f and
    // the next float. Read into a double it becomes the midpoint itself,
    // which then rounds to the even 1.0f; read straight to float it rounds
    // up, as it must.
    Settings s;
    readLine("kova -noise 1.000000059604644775390625001 ", &s);
    // nextafter(1.0f, 2.0f) is 1 + 2^-23, the float just above 1.0f. Equality therefore shows that
    // the value rounded up.
    EXPECT_EQ(s.NOISE, std::nextafter(1.0f, 2.0f));
}

TEST(InputStops, RatioMissingOrHelpAsked)
{
    // Shows that -err with no number, zero, nan or an option word after it counts as no ratio,
    // while -help after a good ratio asks for help. -helpme still counts as -help because an
    // option word need only begin a word, but -help inside gb1-helper.tab does not count.
    const struct {
        const char *line;
        InputStop stop;
    } cases[] = {{"kova -err ", InputStop::NoRatio},
                 {"kova -err 0 ", InputStop::NoRatio},
                 {"kova -err nan ", InputStop::NoRatio},
                 {"kova -err -help ", InputStop::NoRatio},
                 {"kova -err 20 -help ", InputStop::Help},
                 {"kova -helpme ", InputStop::Help},
                 {"kova -tab gb1-helper.tab ", InputStop::None}};
    for (const auto &c : cases) {
        // Fresh settings for each line, so nothing from an earlier case carries over.
        Settings s;
        EXPECT_EQ(readLine(c.line, &s), c.stop) << c.line;
    }
}

// Arguments as a shell passes them, blanks inside words included.
struct ArgumentsCase {
    const char *name;
    std::vector<std::string> args;
    Expected expected;
};

std::ostream &operator<<(std::ostream &os, const ArgumentsCase &c)
{
    // Only the name is printed, since the arguments may hold blanks and empty words.
    return os << c.name;
}

// These arguments go to readOptions as they are, not joined and split. A blank inside the argument
// after -tab stays in the table name. Blanks after an option word inside its own argument split
// that argument into words, which may run on into the next arguments. Empty and all-blank
// arguments hold no word, so p.tab is still taken as the table.
const ArgumentsCase argumentsCases[] = {
    {"TableNameWithBlanks",
     {"kova", "-tab", "my data/peaks.tab", "-noise", "5"},
     {"my data/peaks.tab", d0, d1, d2, 5.0f, 0.0f, 0}},
    {"TablePrefixTakesTheWholeArgument",
     {"kova", "-table", "my peaks.tab"},
     {"my peaks.tab", d0, d1, d2, 0.0f, 0.0f, 0}},
    {"ExtraDashesTakeTheWholeArgument",
     {"kova", "--tab", "my peaks.tab"},
     {"my peaks.tab", d0, d1, d2, 0.0f, 0.0f, 0}},
    {"OptionWordsInsideTheTableNameDoNotCount",
     {"kova", "-tab", "run -err 5 -tau 1 2 3.tab", "-noise", "5"},
     {"run -err 5 -tau 1 2 3.tab", d0, d1, d2, 5.0f, 0.0f, 0}},
    {"TableNamedLikeAnOptionStillSetsIt",
     {"kova", "-tab", "-noise", "5"},
     {"-noise", d0, d1, d2, 5.0f, 0.0f, 0}},
    // Blanks after the option word inside its argument: the line's words.
    {"WholeCommandInOneArgument",
     {"kova", "-tab p.tab -noise 5 -tau 0.01"},
     {"p.tab", f("0.01"), d1, d2, 5.0f, 0.0f, 0}},
    {"ValuesRunOnIntoTheNextArguments",
     {"kova", "-tau 0.01", "0.02 0.03"},
     {"", f("0.01"), f("0.02"), f("0.03"), 0.0f, 0.0f, 0}},
    {"EmptyAndBlankArgumentsHoldNoWord",
     {"kova", "-tab", "", "  ", "p.tab", "-noise", "", "5"},
     {"p.tab", d0, d1, d2, 5.0f, 0.0f, 0}},
    {"BlanksAroundANumber", {"kova", "-noise", " 5\t"}, {"", d0, d1, d2, 5.0f, 0.0f, 0}},
    {"StandardInput", {"kova", "-tab", "-", "-noise", "5"}, {"-", d0, d1, d2, 5.0f, 0.0f, 0}},
};

class InputArguments : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(InputArguments, LeaveSettings)
{
    const ArgumentsCase &c = GetParam();
    Settings s;
    std::string problem;
    // readOptions is called directly on the vector, because readLine would split these arguments
    // at their blanks.
    EXPECT_EQ(readOptions(c.args, &s, &problem), InputStop::None) << problem;
    expectSettings(s, c.expected);
}

// Named after each case, as for Input above.
INSTANTIATE_TEST_SUITE_P(Cases, InputArguments, testing::ValuesIn(argumentsCases),
                         [](const testing::TestParamInfo<ArgumentsCase> &i) {
                             return i.param.name;
                         });

// Arguments that must stop with BadValue, and the exact problem text expected.
struct BadValueCase {
    std::vector<std::string> args;
    const char *problem;
};

TEST(InputStops, ValueThatOnlyBeginsLikeANumber)
{
    // Covers values that only begin like a number, options joined to their values, values split by
    // a blank, and control bytes. For a joined option, the problem suggests the separate-word
    // form: -tau with spaced values, or --delays with the comma list. A value split by a blank is
    // quoted with its next number word, as "45 000". A control byte is quoted as \xHH, so the
    // escape byte shows as \x1b.
    const BadValueCase cases[] = {
        {{"kova", "-noise", "12abc"}, "-noise takes a number, not \"12abc\""},
        {{"kova", "-noise", "45,000"}, "-noise takes a number, not \"45,000\""},
        {{"kova", "-tau", "1.93ms", "3.73ms", "7.22ms"}, "-tau takes a number, not \"1.93ms\""},
        {{"kova", "-tau", "0.002", "0.004", "8ms"}, "-tau takes a number, not \"8ms\""},
        {{"kova", "-err", "20x"}, "-err takes a number, not \"20x\""},
        {{"kova-err", "20x"}, "-err takes a number, not \"20x\""},
        // A value joined to its option was once discarded, and the next word
        // read instead: which of the two was meant is asked.
        {{"kova", "-noise=5", "7"},
         "-noise=5: an option and its value are separate words: -noise 5"},
        {{"kova", "-noise=5", "7x"},
         "-noise=5: an option and its value are separate words: -noise 5"},
        {{"kova", "-noise", "7x", "-noise=5"},
         "-noise=5: an option and its value are separate words: -noise 5"},
        {{"kova", "-noise45000"},
         "-noise45000: an option and its value are separate words: -noise 45000"},
        {{"kova", "-err10"}, "-err10: an option and its value are separate words: -err 10"},
        {{"kova", "-tab=p.tab"},
         "-tab=p.tab: an option and its value are separate words: -tab p.tab"},
        {{"kova", "-tau0.0029", "0.0053", "0.0091", "-noise", "5"},
         "-tau0.0029: an option and its value are separate words: -tau 0.0029 0.0053 0.0091"},
        {{"kova", "-tau0.001,0.002,0.004"},
         "-tau0.001,0.002,0.004: an option and its value are separate words: -tau 0.001 0.002 "
         "0.004"},
        {{"kova", "-tau=0.001,0.002,0.004,0.008"},
         "-tau=0.001,0.002,0.004,0.008: an option and its value are separate words: --delays "
         "0.001,0.002,0.004,0.008"},
        // A value split by a blank, as the thousands are written in print.
        {{"kova", "-noise", "45", "000"}, "-noise takes a number, not \"45 000\""},
        {{"kova", "-err", "10", "5", "-tab", "p.tab"}, "-err takes a number, not \"10 5\""},
        {{"kova", "-tau", "0.01 0.02 0.03"}, "-tau takes a number, not \"0.01 0.02 0.03\""},
        // The options are read before -help is looked for.
        {{"kova", "-noise", "45k", "-help"}, "-noise takes a number, not \"45k\""},
        {{"kova", "-noise", "1\x1b[2J"}, "-noise takes a number, not \"1\\x1b[2J\""},
    };
    for (const BadValueCase &c : cases) {
        // The problem string is compared whole, so any change to the parser's wording must change
        // these expectations too.
        Settings s;
        std::string problem;
        // The expected problem is streamed on failure, so a wrong stop names its case.
        EXPECT_EQ(readOptions(c.args, &s, &problem), InputStop::BadValue) << c.problem;
        EXPECT_EQ(problem, c.problem);
    }
}

TEST(InputStops, DelaysGivenTwice)
{
    for (const char *line : {"kova -tau 0.01 0.02 0.03 ", "kova -tau "}) {
        Settings s;
        // Presets the settings as --delays would leave them. Four delays is a count -tau cannot
        // produce, so the last check shows they were kept. A -tau with no values is still refused
        // as giving the delays twice.
        s.tau = {0.001f, 0.002f, 0.003f, 0.004f};
        s.delaysGiven = true;
        std::string problem;
        EXPECT_EQ(readLine(line, &s, &problem), InputStop::BadValue) << line;
        EXPECT_EQ(problem, "--delays replaces -tau; give one of them");
    }
    Settings s;
    s.tau = {0.001f, 0.002f, 0.003f, 0.004f};
    s.delaysGiven = true;
    EXPECT_EQ(readLine("kova -noise 5 ", &s), InputStop::None);
    EXPECT_EQ(s.tau.size(), 4u) << "--delays alone keeps every delay";
}

TEST(JoinCommandLine, EveryWordFollowedByOneBlank)
{
    // The trailing blank after the last word is why every line in inputCases ends with one; an
    // empty list joins to the empty string.
    EXPECT_EQ(joinCommandLine({"kova", "-noise", "35"}), "kova -noise 35 ");
    EXPECT_EQ(joinCommandLine({}), "");
}

TEST(JoinCommandLine, LongLinesAreKeptWhole)
{
    // A 5000-byte word comes back whole, as "kova " + word + " ", with nothing cut.
    const std::string longWord(5000, 'w');
    EXPECT_EQ(joinCommandLine({"kova", longWord}), "kova " + longWord + " ");
}

}  // namespace
