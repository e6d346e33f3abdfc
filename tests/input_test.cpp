// The settings that the option parser leaves, for the lines it returns on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fixtures.h"
#include "run_control.h"

namespace {

// Reads a decimal as strtof does, so each expected value rounds exactly as a single-precision
// parse of the same text would; text that is not a number gives 0.
float f(const char *text)
{
    return std::strtof(text, nullptr);
}

// The settings a line should leave: the table name (empty when none is given), the three delays,
// NOISE, SN and SIM_ERR, which is 1 only in the cases that give a ratio through -err or a program
// name ending in -err.
struct Expected {
    std::string tab;
    float t0, t1, t2;
    float noise;
    float sn;
    int simErr;
};

struct InputCase {
    const char *name;
    const char *line;
    Expected expected;
};

// Lets gtest print a failing case by its name and its line, quoted so that the trailing blank
// shows.
std::ostream &operator<<(std::ostream &os, const InputCase &c)
{
    return os << c.name << ": \"" << c.line << '"';
}

// The delays that a line without -tau leaves, read as the parser reads them; a -tau with fewer
// than three values keeps these in the places it leaves.
const float d0 = f("0.00193"), d1 = f("0.00373"), d2 = f("0.00722");

// Each line ends in a blank, as joinCommandLine makes it. For example, "-tau 0.01 0.02 -noise 3"
// fills tau0 and tau1 and keeps d2, because the word -noise ends the delays; "-noise=5 7" takes 7;
// and "-tab -noise 5" takes -noise as the table name and still reads 5 as the noise.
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
    {"TauInsideTableName",
     "kova -tab peaks-tau.tab -tau 1 2 3 ",
     {"peaks-tau.tab", 1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0}},
    {"TablePrefix", "kova -table t.tab ", {"t.tab", d0, d1, d2, 0.0f, 0.0f, 0}},
    {"UpperCaseIgnored", "kova -TAB t.tab ", {"", d0, d1, d2, 0.0f, 0.0f, 0}},
    {"TableNamedNoise", "kova -tab -noise 5 ", {"-noise", d0, d1, d2, 5.0f, 0.0f, 0}},
    {"ValueJoinedToOptionIsDiscarded", "kova -noise=5 7 ", {"", d0, d1, d2, 7.0f, 0.0f, 0}},
    {"NoiseWithoutValue", "kova -noise ", {"", d0, d1, d2, 0.0f, 0.0f, 0}},
    {"NoiseWordNotANumber", "kova -noise abc ", {"", d0, d1, d2, 0.0f, 0.0f, 0}},
    {"NumberPrefixIsRead", "kova -noise 12abc ", {"", d0, d1, d2, 12.0f, 0.0f, 0}},
    {"PlusSignAndExponent", "kova -noise +1.5E+2 ", {"", d0, d1, d2, 150.0f, 0.0f, 0}},
    {"ErrSetsRatioAndMode", "kova -err 20 ", {"", d0, d1, d2, 0.0f, 20.0f, 1}},
    {"NegativeRatioAccepted", "kova -err -5 ", {"", d0, d1, d2, 0.0f, -5.0f, 1}},
    {"ErrWithTable", "kova -tab t.tab -err 5 ", {"t.tab", d0, d1, d2, 0.0f, 5.0f, 1}},
    {"TabsAreWhiteSpace", "kova -noise\t4 ", {"", d0, d1, d2, 4.0f, 0.0f, 0}},
    // An option word inside a word no longer counts: the options given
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

// Parameterized on InputCase: LeavesSettings runs once for each entry of inputCases, under that
// entry's name.
class Input : public testing::TestWithParam<InputCase> {};

// Floats compared bit for bit: the parser must round each number once.
void expectSameFloat(float got, float want, const char *what)
{
    EXPECT_TRUE(sameBits(got, want)) << what << ": got " << got << ", want " << want;
}

TEST_P(Input, LeavesSettings)
{
    const InputCase &c = GetParam();
    Settings s;
    // None of these lines stops the run: a stop is tested on its own in InputStops.
    EXPECT_EQ(readOptions(c.line, &s), InputStop::None);
    EXPECT_EQ(s.nmrDrawTab, c.expected.tab);
    // This is asserted rather than expected, because the three checks below index tau[0] to tau[2]
    // and would read past a shorter vector.
    ASSERT_EQ(s.tau.size(), 3u);
    expectSameFloat(s.tau[0], c.expected.t0, "tau0");
    expectSameFloat(s.tau[1], c.expected.t1, "tau1");
    expectSameFloat(s.tau[2], c.expected.t2, "tau2");
    expectSameFloat(s.NOISE, c.expected.noise, "NOISE");
    expectSameFloat(s.SN, c.expected.sn, "SN");
    EXPECT_EQ(s.SIM_ERR, c.expected.simErr);
}

// The generator names each test by its case's name field, so those names must be unique and made
// of letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Cases, Input, testing::ValuesIn(inputCases),
                         [](const testing::TestParamInfo<InputCase> &i) { return i.param.name; });

TEST(InputNumbers, RoundStraightToSinglePrecision)
{
    // The decimal lies just above 1 + 2^-24, the midpoint between 1.0f and
    // the next float. Read into a double it becomes the midpoint itself,
    // which then rounds to the even 1.0f; read straight to float it rounds
    // up, as it must.
    Settings s;
    readOptions("kova -noise 1.000000059604644775390625001 ", &s);
    // nextafter(1.0f, 2.0f) is 1 + 2^-23, the float just above 1.0f, which only a single rounding
    // reaches.
    EXPECT_EQ(s.NOISE, std::nextafter(1.0f, 2.0f));
}

TEST(InputStops, RatioMissingOrHelpAsked)
{
    // -err stops with NoRatio when no usable ratio follows it: a missing value, 0, nan, or a -help
    // word in the ratio's place. -help after a good ratio asks for help, as does any word that
    // begins with -help, while help inside a file name does not.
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
        Settings s;
        // A fresh Settings for each line, so that no case sees what an earlier one set.
        EXPECT_EQ(readOptions(c.line, &s), c.stop) << c.line;
    }
}

TEST(JoinCommandLine, EveryWordFollowedByOneBlank)
{
    // Each word gets exactly one trailing blank, which is why every parser line above ends in a
    // blank; an empty list gives an empty string.
    EXPECT_EQ(joinCommandLine({"kova", "-noise", "35"}), "kova -noise 35 ");
    EXPECT_EQ(joinCommandLine({}), "");
}

TEST(JoinCommandLine, LongLinesAreKeptWhole)
{
    const std::string longWord(5000, 'w');
    // A word of 5000 characters comes back whole, with no cut at any length.
    EXPECT_EQ(joinCommandLine({"kova", longWord}), "kova " + longWord + " ");
}

}  // namespace
