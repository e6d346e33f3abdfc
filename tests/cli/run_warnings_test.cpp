// The warnings a run gives before anything else.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "cli/run_warnings.h"
#include "cli/settings.h"

namespace {

// One row of the table: the name doubles as the test's suffix, `set` changes a default-built
// Settings, and `warnings` holds every expected line in its exact order, so an empty list means
// the run must print nothing.
struct WarningCase {
    const char *name;
    std::function<void(Settings *)> set;
    std::vector<std::string> warnings;
};

// gtest prints a failing parameter through this, so a failure shows the case's name instead of its
// raw fields.
std::ostream &operator<<(std::ostream &os, const WarningCase &c)
{
    return os << c.name;
}

// Shared pieces of the expected lines; each line is the option's own echo plus one of these two
// endings.
const float inf = std::numeric_limits<float>::infinity();
const std::string ms = ": delays are in seconds; these look like milliseconds";
const std::string impossible = ": delays must be finite and above 0";

const WarningCase warningCases[] = {
    {"DefaultRun", [](Settings *) {}, {}},
    {"MillisecondsGivenToTau",
     [](Settings *s) {
         // Values above a second are read as milliseconds; the echo prints each float in its
         // shortest form (1.93, not 1.930000).
         s->tau = {1.93f, 3.73f, 7.22f};
     },
     {"Warning: -tau 1.93 3.73 7.22" + ms}},
    {"OneSecondIsTooLong",
     [](Settings *s) {
         // One delay of 1.0 s is enough for the warning; with the next case (0.999 passes) this
         // puts the limit between 0.999 and 1.
         s->tau = {0.5f, 1.0f, 0.002f};
     },
     {"Warning: -tau 0.5 1 0.002" + ms}},
    {"JustBelowOneSecondPasses",
     [](Settings *s) {
         s->tau = {0.999f, 0.5f, 0.002f};
     },
     {}},
    {"ZeroDelay",
     [](Settings *s) {
         // Zero is impossible; the next cases change one element of the default delays, which
         // their lines show as 0.00193 0.00373 0.00722, and -0 keeps its sign in the echo.
         s->tau = {0.0f, 0.00373f, 0.00722f};
     },
     {"Warning: -tau 0 0.00373 0.00722" + impossible}},
    {"NegativeZeroDelay",
     [](Settings *s) { s->tau[0] = -0.0f; },
     {"Warning: -tau -0 0.00373 0.00722" + impossible}},
    {"NegativeDelay",
     [](Settings *s) { s->tau[2] = -0.007f; },
     {"Warning: -tau 0.00193 0.00373 -0.007" + impossible}},
    {"NotANumberDelay",
     [](Settings *s) { s->tau[1] = std::nanf(""); },
     {"Warning: -tau 0.00193 nan 0.00722" + impossible}},
    {"ImpossibleWinsOverMilliseconds",
     [](Settings *s) {
         // inf is both impossible and above a second, yet only the impossible line appears.
         s->tau = {inf, 3.73f, 7.22f};
     },
     {"Warning: -tau inf 3.73 7.22" + impossible}},
    {"DelaysListInMilliseconds",
     [](Settings *s) {
         s->tau = {1.93f, 3.73f, 7.22f, 10.8f};
         // With delaysGiven the echo names --delays and joins the values with commas.
         s->delaysGiven = true;
     },
     {"Warning: --delays 1.93,3.73,7.22,10.8" + ms}},
    {"FoldOfAFewHertzIsANote",
     [](Settings *s) {
         // Every delay is a multiple of d = 1.5 ms, so J and 2/d - J (about 1333 Hz) fit alike;
         // they overlap only from 633 to 700 Hz, and this is printed as a Note.
         s->tau = {0.0015f, 0.003f, 0.0045f, 0.006f, 0.0075f, 0.009f};
         s->delaysGiven = true;
     },
     {"Note: --delays 0.0015,0.003,0.0045,0.006,0.0075,0.009: every delay is a multiple of 1.5 "
      "ms, so J from 633 to 700 Hz and 1333 - J fit alike"}},
    {"FoldOfMostOfTheWindowIsAWarning",
     [](Settings *s) {
         // With d = 2 ms, 2/d = 1000 Hz and the overlap runs from 300 to 700 Hz, so it is a
         // Warning with advice.
         s->tau = {0.002f, 0.004f, 0.008f};
     },
     {"Warning: -tau 0.002 0.004 0.008: every delay is a multiple of 2 ms, so J from 300 to 700 "
      "Hz and 1000 - J fit alike; no fit tells them apart at any S/N (in a series still to "
      "record, move a delay off that grid)"}},
    {"FoldJudgedAgainstTheGivenWindow",
     [](Settings *s) {
         s->tau = {0.002f, 0.004f, 0.008f};
         // The mirror of 100-450 Hz about 1000 Hz is 550-900 Hz, which misses the window, so
         // nothing is printed.
         s->jRange = JWindow{100.0f, 450.0f};
     },
     {}},
    {"MonteCarloWithErr",
     [](Settings *s) {
         s->mc = true;
         // --mc together with -err draws a warning.
         s->SIM_ERR = 1;
     },
     {"Warning: --mc has no effect with -err"}},
    {"SeedWithoutMonteCarlo",
     [](Settings *s) { s->seedGiven = true; },
     {"Warning: --seed has no effect without --mc or -err"}},
    {"SeedWithMc",
     [](Settings *s) {
         s->seedGiven = true;
         // A seed is accepted with either --mc or -err; it warns only when both are absent.
         s->mc = true;
     },
     {}},
    {"SeedWithErr",
     [](Settings *s) {
         s->seedGiven = true;
         s->SIM_ERR = 1;
     },
     {}},
    {"DelaysFirstThenOptions",
     [](Settings *s) {
         s->tau = {1.93f, 3.73f, 7.22f};
         s->mc = true;
         // Delay lines come first, then option lines.
         s->SIM_ERR = 1;
     },
     {"Warning: -tau 1.93 3.73 7.22" + ms, "Warning: --mc has no effect with -err"}},
};

class RunWarnings : public testing::TestWithParam<WarningCase> {};

TEST_P(RunWarnings, AreExactly)
{
    // Each case starts from the defaults, so a case names only the fields it changes.
    Settings s;
    GetParam().set(&s);
    // The delays' lines first (on standard error), then the options'.
    std::vector<std::string> warnings = delayWarnings(s);
    // runWarnings' lines follow delayWarnings'.
    for (const std::string &w : runWarnings(s))
        warnings.push_back(w);
    EXPECT_EQ(warnings, GetParam().warnings);
}

// gtest takes each case's name as the test name; the names must stay unique and made of letters
// only.
INSTANTIATE_TEST_SUITE_P(Cases, RunWarnings, testing::ValuesIn(warningCases),
                         [](const testing::TestParamInfo<WarningCase> &i) { return i.param.name; });

// What S/N means when it is no ratio of signal to noise: for standard error.
TEST(RatioWarnings, SayWhatTheSnColumnIs)
{
    const std::string missing = "kova: warning: -noise is missing or 0: the S/N column is "
                                "HEIGHT / 0 (inf or nan), not a signal-to-noise ratio";
    // Appended to "kova: warning: -err <value>", as in the table below.
    const std::string belowOne = ": an S/N below 1 in size is noise larger than the signal; the "
                                 "errors show the noise, not a precision of A and J";
    // When `err` is set, the value goes to SN under SIM_ERR = 1; otherwise it goes to NOISE. Under
    // -err only a size below 1 warns (0.5, -1e-30), while 1, -1, 20 and -inf pass.
    const struct {
        bool err;
        float value;
        std::vector<std::string> warnings;
    } cases[] = {
        {false, 45000.0f, {}},
        {false, 0.0f, {missing}},
        {false, -0.0f, {missing}},
        {false,
         -45000.0f,
         {"kova: warning: -noise -45000 is negative: the S/N column is HEIGHT / -45000, the "
          "signal-to-noise ratio with its sign turned"}},
        {false,
         inf,
         {"kova: warning: -noise inf: the S/N column is HEIGHT / inf, not a signal-to-noise "
          "ratio"}},
        {false,
         std::nanf(""),
         {"kova: warning: -noise nan: the S/N column is HEIGHT / nan, not a signal-to-noise "
          "ratio"}},
        {true, 20.0f, {}},
        {true, 1.0f, {}},
        {true, -1.0f, {}},
        {true, -inf, {}},
        {true, 0.5f, {"kova: warning: -err 0.5" + belowOne}},
        {true, -1e-30f, {"kova: warning: -err -1e-30" + belowOne}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        Settings s;
        if (c.err) {
            s.SIM_ERR = 1;
            s.SN = c.value;
        } else {
            s.NOISE = c.value;
        }
        EXPECT_EQ(ratioWarnings(s), c.warnings);
    }
}

}  // namespace
