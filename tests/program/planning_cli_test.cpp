// Planning the experiment from the command line: -err with --j-scan and
// --design, run as a user runs them; their refusals; the same output for
// the same --seed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "run_kova.h"

namespace {

// Six delays in seconds, evenly spaced from 0.00193 to 0.00722 in steps of 0.001058, for runs that
// need a ready --delays list.
const std::string sixShort = "0.00193,0.002988,0.004046,0.005104,0.006162,0.00722";

// Whether anything exists at the path, judged by stat succeeding; the refusal test uses it to show
// that no picture was written.
bool exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Splits text at line feeds without keeping them; a final line feed adds no empty line, so
// "a\nb\n" gives {"a", "b"} and empty text gives an empty vector.
std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        v.push_back(line);
    return v;
}

// One refused command line: its test name, its arguments, and the message kova must print for it.
struct Refusal {
    const char *name;
    std::vector<std::string> args;  // after "kova"
    const char *message;            // without "kova: " and the line feed
};

// Lets gtest print a case by its name in failure messages, rather than as raw bytes.
std::ostream &operator<<(std::ostream &os, const Refusal &r)
{
    return os << r.name;
}

// Each case must make kova refuse before doing anything; the names become test names, so each must
// be unique and made only of letters and digits.
const Refusal refusals[] = {
    {"ScanDescending",
     {"-err", "10", "--j-scan", "480,120"},
     "--j-scan takes two numbers LO,HI in Hz with 0 < LO < HI, not \"480,120\""},
    {"ScanFromZero",
     {"-err", "10", "--j-scan", "0,100"},
     "--j-scan takes two numbers LO,HI in Hz with 0 < LO < HI, not \"0,100\""},
    {"ScanOneNumber",
     {"-err", "10", "--j-scan", "120"},
     "--j-scan takes two numbers LO,HI in Hz with 0 < LO < HI, not \"120\""},
    {"ScanThreeNumbers",
     {"-err", "10", "--j-scan", "120,480,600"},
     "--j-scan takes two numbers LO,HI in Hz with 0 < LO < HI, not \"120,480,600\""},
    {"ScanNotANumber",
     {"-err", "10", "--j-scan", "120,480Hz"},
     "--j-scan takes two numbers LO,HI in Hz with 0 < LO < HI, not \"120,480Hz\""},
    {"ScanInfinite",
     {"-err", "10", "--j-scan", "120,inf"},
     "--j-scan takes two numbers LO,HI in Hz with 0 < LO < HI, not \"120,inf\""},
    {"ScanWithoutValue",
     {"--j-scan", "-err", "10"},
     "--j-scan takes two numbers LO,HI in Hz with 0 < LO < HI, not the option \"-err\""},
    {"StepZero",
     {"-err", "10", "--j-scan", "120,480", "--j-step", "0"},
     "--j-step takes a number of Hz above 0, not \"0\""},
    {"StepNegative",
     {"-err", "10", "--j-scan", "120,480", "--j-step=-5"},
     "--j-step takes a number of Hz above 0, not \"-5\""},
    {"StepNaN",
     {"-err", "10", "--j-scan", "120,480", "--j-step", "nan"},
     "--j-step takes a number of Hz above 0, not \"nan\""},
    {"StepLargerThanTheRange",
     {"-err", "10", "--j-scan", "120,480", "--j-step", "400"},
     "--j-step 400 is larger than the range 120 to 480 Hz of --j-scan"},
    {"StepGivingTooManyValues",
     {"-err", "10", "--j-scan", "1,100000", "--j-step", "0.5"},
     "--j-step 0.5 gives more than 100000 J values from 1 to 100000 Hz"},
    {"StepWithoutScan", {"-err", "10", "--j-step", "5"}, "--j-step needs --j-scan"},
    {"ScanWithoutErr",
     {"-tab", "/nonexistent/peaks.tab", "-noise", "5", "--j-scan", "120,480"},
     "--j-scan needs -err S/N"},
    {"DesignTwo",
     {"--design", "2", "-err", "10", "--j-scan", "150,450"},
     "--design takes a whole number of delays from 3 to 64, not \"2\""},
    {"DesignSixtyFive",
     {"--design", "65", "-err", "10", "--j-scan", "150,450"},
     "--design takes a whole number of delays from 3 to 64, not \"65\""},
    {"DesignFraction",
     {"--design", "6.5", "-err", "10", "--j-scan", "150,450"},
     "--design takes a whole number of delays from 3 to 64, not \"6.5\""},
    {"DesignWithoutErr",
     {"--design", "6", "--j-scan", "150,450"},
     "--design needs -err S/N and --j-scan LO,HI"},
    {"DesignWithoutScan",
     {"--design", "6", "-err", "10"},
     "--design needs -err S/N and --j-scan LO,HI"},
    {"DesignWithDelays",
     {"--design", "6", "-err", "10", "--j-scan", "150,450", "--delays", sixShort},
     "--design suggests the delays; it cannot be given with --delays"},
    {"DesignWithTau",
     {"--design", "6", "-err", "10", "--j-scan", "150,450", "-tau", "0.001", "0.002", "0.004"},
     "--design suggests the delays; it cannot be given with -tau"},
    {"DelayRangeDescending",
     {"--design", "6", "-err", "10", "--j-scan", "150,450", "--delay-range", "0.012,0.0015"},
     "--delay-range takes two numbers MIN,MAX in seconds with 0 < MIN < MAX, not "
     "\"0.012,0.0015\""},
    {"DelayRangeFromZero",
     {"--design", "6", "-err", "10", "--j-scan", "150,450", "--delay-range", "0,0.01"},
     "--delay-range takes two numbers MIN,MAX in seconds with 0 < MIN < MAX, not \"0,0.01\""},
    {"DelayRangeTooWide",
     {"--design", "3", "-err", "20", "--j-scan", "120,480", "--delay-range", "0.000001,0.5"},
     "--delay-range 1e-06,0.5: the longest delay is 5e+05 times the shortest; one series spans "
     "at most 10^4"},
    {"DelayRangeWithoutDesign",
     {"-err", "10", "--j-scan", "150,450", "--delay-range", "0.001,0.01"},
     "--delay-range needs --design"},
    {"ScanGivenTwice",
     {"-err", "10", "--j-scan", "120,480", "--j-scan", "150,450"},
     "--j-scan is given twice, as \"120,480\" and as \"150,450\""},
};

// Parameterised fixture that runs one test body for each entry in refusals.
class PlanningRefusal : public ::testing::TestWithParam<Refusal> {};

// One line, status 1, and no picture: nothing has run.
TEST_P(PlanningRefusal, OneLineStatusOneNothingWritten)
{
    const Refusal &r = GetParam();
    TempDir dir;
    const std::string picture = dir.path() + "/scan.svg";
    std::vector<std::string> argv = {"kova"};
    argv.insert(argv.end(), r.args.begin(), r.args.end());
    // A picture path is always given, so a run that went ahead would leave scan.svg behind; its
    // absence shows the refusal came first.
    argv.insert(argv.end(), {"--plot", picture});
    const RunResult run = runKova(argv);
    // Without --tsv the refusal goes to standard output, with the "kova: " prefix and one line
    // feed.
    EXPECT_EQ(run.out, std::string("kova: ") + r.message + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(exists(picture));
    // With --tsv the line goes to standard error, and standard output is empty.
    argv.push_back("--tsv");
    const RunResult tsv = runKova(argv);
    EXPECT_EQ(tsv.out, "");
    EXPECT_EQ(tsv.err, std::string("kova: ") + r.message + "\n");
    EXPECT_EQ(tsv.status, 1);
}

// The name generator returns each case's name, so failures read as
// Cases/PlanningRefusal.ScanDescending and so on.
INSTANTIATE_TEST_SUITE_P(Cases, PlanningRefusal, ::testing::ValuesIn(refusals),
                         [](const auto &info) { return std::string(info.param.name); });

// Scans J from 150 to 450 Hz in steps of 50, which gives 7 values (150, 200, ..., 450) at the six
// fixed delays.
const std::vector<std::string> scan = {"kova",     "-err", "10",       "--j-scan", "150,450",
                                       "--j-step", "50",   "--delays", sixShort};

// Takes argv by value and returns it with more appended, so shared lists such as scan stay
// unchanged between tests.
std::vector<std::string> with(std::vector<std::string> argv, const std::vector<std::string> &more)
{
    argv.insert(argv.end(), more.begin(), more.end());
    return argv;
}

TEST(JScan, SameSeedSameBytesOtherSeedOtherTrials)
{
    TempDir dir;
    // One file name for both runs: the picture's header names the options.
    const std::string a = dir.path() + "/a.svg";
    // Both runs write to the same path, so the picture's header, which names the options, matches
    // byte for byte.
    const RunResult first = runKova(with(scan, {"--seed", "3", "--plot", a}));
    const std::string picture = readFile(a);
    const RunResult again = runKova(with(scan, {"--seed", "3", "--plot", a}));
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.out, again.out);
    EXPECT_EQ(picture, readFile(a));
    // Seed 4 must draw other trials, so its rows differ from seed 3's.
    EXPECT_NE(first.out, runKova(with(scan, {"--seed", "4"})).out);
    EXPECT_NE(readFile(a).find("ERR_J (Hz)"), std::string::npos);
    EXPECT_NE(readFile(a).find("ALIAS (%)"), std::string::npos);

    const std::vector<std::string> rows = lines(first.out);
    // One text row per J: seven rows, the first for 150 Hz and the last for 450 Hz, with J printed
    // as %8.2f after "J: ".
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].substr(0, 20), "J:   150.00    ERR_A");
    EXPECT_EQ(rows[6].substr(0, 20), "J:   450.00    ERR_A");
}

// The TSV rows hold the numbers the text rows show.
TEST(JScan, TsvRowsAreTheTextRows)
{
    const std::vector<std::string> text = lines(runKova(with(scan, {"--seed", "3"})).out);
    // The TSV output has a header line and then one row per text row, in the same order.
    const RunResult tsv = runKova(with(scan, {"--seed", "3", "--tsv"}));
    const std::vector<std::string> rows = lines(tsv.out);
    ASSERT_EQ(rows.size(), text.size() + 1);
    EXPECT_EQ(rows[0], "J\terr_A\terr_J\talias");
    for (size_t i = 0; i < text.size(); ++i) {
        double J, errA, errJ, alias;
        // Each TSV row must parse as exactly four numbers; if it does not, the test stops before
        // it reformats garbage.
        ASSERT_EQ(std::sscanf(rows[i + 1].c_str(), "%lf\t%lf\t%lf\t%lf", &J, &errA, &errJ, &alias),
                  4);
        char again[200];
        // Reprints the TSV numbers in the text layout; alias is a fraction in TSV and a percent in
        // text, so 0.012 becomes " 1.2%".
        std::snprintf(again, sizeof again,
                      "J: %8.2f    ERR_A: %8.3f    ERR_J: %8.3f    ALIAS: %5.1f%%", J, errA, errJ,
                      100.0 * alias);
        EXPECT_EQ(text[i], again);
    }
}

TEST(JScan, WarnsOfJTheFitCannotReach)
{
    // J from 600 to 800 in steps of 100 gives 600, 700 and 800; with the warning line that makes
    // the 4 lines checked below.
    const RunResult r = runKova({"kova", "-err", "10", "--j-scan", "600,800", "--j-step", "100",
                                 "--delays", sixShort, "--seed", "1"});
    EXPECT_EQ(r.status, 0);
    // The warning gives the J range the fit searches, and the scan reaches past its top end.
    EXPECT_EQ(lines(r.out)[0], "Warning: the fit searches J from 50 to 700 Hz; J beyond that "
                               "cannot be found (see --j-range)");
    EXPECT_EQ(lines(r.out).size(), 4u);
}

// Four delays for 200 to 400 Hz: a ready --delays list within the range,
// then the two tables; by the Monte Carlo, the suggestion keeps ALIAS within
// 1 % and its worst ERR_J is no worse than the even spread's.
TEST(Design, SuggestsAReadyListNoWorseThanTheEvenSpread)
{
    // Four suggested delays for J 200 to 400 in steps of 50 (5 values), kept within 2 to 10 ms.
    const std::vector<std::string> argv = {
        "kova", "--design", "4", "-err",          "10",        "--j-scan", "200,400", "--j-step",
        "50",   "--seed",   "2", "--delay-range", "0.002,0.01"};
    const RunResult text = runKova(argv);
    ASSERT_EQ(text.status, 0) << text.out << text.err;
    EXPECT_EQ(text.out, runKova(argv).out) << "the same seed, the same bytes";
    const std::vector<std::string> out = lines(text.out);
    // Expected layout: the --delays line and one more line, then "Suggested 4 delays:" with 5
    // rows, then the even-spread header with 5 rows.
    ASSERT_EQ(out.size(), 2u + 1 + 5 + 1 + 5) << text.out;
    ASSERT_EQ(out[0].substr(0, 9), "--delays ");
    std::vector<float> delays;
    // Reads the comma-separated delays that follow the 9 characters of "--delays ".
    std::istringstream list(out[0].substr(9));
    for (std::string item; std::getline(list, item, ',');)
        delays.push_back(std::stof(item));
    ASSERT_EQ(delays.size(), 4u);
    for (const float d : delays) {
        EXPECT_GE(d, 0.002f);
        EXPECT_LE(d, 0.01f);
    }
    EXPECT_EQ(out[2], "Suggested 4 delays:");
    // The even spread is 0.002 + k·0.008/3 for k = 0 to 3: 0.002, 0.00466667, 0.00733333, 0.01.
    EXPECT_EQ(out[8], "4 delays spread evenly, --delays 0.002,0.00466667,0.00733333,0.01:");

    const RunResult tsv = runKova(with(argv, {"--tsv"}));
    const std::vector<std::string> rows = lines(tsv.out);
    // One header row plus 5 suggested and 5 even-spread rows.
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0], "design\tdelays\tJ\terr_A\terr_J\talias");
    double worst[2] = {0, 0};
    for (size_t i = 1; i < rows.size(); ++i) {
        // The field widths in the scan formats (15 and 399) leave room for the terminating null in
        // these buffers.
        char design[16], list[400];
        double J, errA, errJ, alias;
        ASSERT_EQ(std::sscanf(rows[i].c_str(), "%15[^\t]\t%399[^\t]\t%lf\t%lf\t%lf\t%lf", design,
                              list, &J, &errA, &errJ, &alias),
                  6);
        const bool suggested = std::string(design) == "suggested";
        EXPECT_EQ(std::string(list),
                  suggested ? out[0].substr(9) : "0.002,0.00466667,0.00733333,0.01");
        if (suggested) {
            // TSV alias is a fraction, so 0.01 means at most 1 % of trials aliased at that J.
            EXPECT_LE(alias, 0.01) << "J " << J;
        }
        // worst[0] holds the largest ERR_J of the suggested delays and worst[1] that of the even
        // spread.
        worst[suggested ? 0 : 1] = std::max(worst[suggested ? 0 : 1], errJ);
    }
    EXPECT_LE(worst[0], worst[1]);
}

// The delays shown are the delays simulated: each list, run again with
// --delays, gives its table's rows to the byte, also where the range's ends
// need more than six digits.
TEST(Design, ListsRunAgainGiveTheirRows)
{
    // Three J values (200, 250, 300) with one seed, shared by the design run and both reruns.
    const std::vector<std::string> scan = {"-err",     "10", "--j-scan", "200,300",
                                           "--j-step", "50", "--seed",   "1"};
    // The range ends have more significant digits than %g prints, so the list output must keep
    // more digits than that.
    const RunResult r = runKova(
        with({"kova", "--design", "3", "--delay-range", "0.00123456789,0.0100000001"}, scan));
    ASSERT_EQ(r.status, 0);
    const std::vector<std::string> out = lines(r.out);
    // Layout: the --delays line and one more line, the suggested header with 3 rows (out[3] to
    // out[5]), then the even header (out[6]) with 3 rows.
    ASSERT_EQ(out.size(), 10u) << r.out;
    const std::string evenHead = "3 delays spread evenly, --delays ";
    ASSERT_EQ(out[6].substr(0, evenHead.size()), evenHead);
    const std::string suggested = out[0].substr(9);
    // Takes the list from the even header, dropping its prefix and the trailing colon.
    const std::string even = out[6].substr(evenHead.size(), out[6].size() - evenHead.size() - 1);
    // The low end comes back as 0.0012345678, not rounded to six digits, so a rerun simulates that
    // same delay.
    EXPECT_EQ(even.substr(0, 13), "0.0012345678,") << "the range's end, read back the same";
    // Reruns the scan with only --delays and the same seed; its rows must match the design run's
    // table exactly.
    auto rows = [&](const std::string &list) {
        return runKova(with(with({"kova"}, scan), {"--delays", list})).out;
    };
    EXPECT_EQ(rows(suggested), out[3] + "\n" + out[4] + "\n" + out[5] + "\n");
    EXPECT_EQ(rows(even), out[7] + "\n" + out[8] + "\n" + out[9] + "\n");
}

// Both lists a design run prints, the suggestion and the even spread, are
// taken by --delays without a refusal or a warning: not a span beyond 10^4,
// not delays on one coarse grid (1.6, 3.2, 6.4 ms; 1.5 to 12 ms in steps
// of 1.5 ms), which kova warns of.
TEST(Design, ItsListsAreTakenWithoutAWord)
{
    // Two ranges are left to the default and two are given explicitly, with 3 to 8 delays.
    const std::vector<std::vector<std::string>> cases = {
        {"--design", "3", "-err", "20", "--j-scan", "120,480", "--j-step", "40"},
        {"--design", "3", "-err", "20", "--j-scan", "100,200", "--j-step", "50"},
        {"--design", "8", "-err", "10", "--j-scan", "150,450", "--j-step", "50"},
        {"--design", "4", "-err", "20", "--j-scan", "120,480", "--j-step", "60", "--delay-range",
         "0.001,0.02"},
    };
    for (const auto &c : cases) {
        const RunResult r = runKova(with(with({"kova"}, c), {"--seed", "1"}));
        SCOPED_TRACE(r.out);
        ASSERT_EQ(r.status, 0);
        std::vector<std::string> lists;
        for (const std::string &line : lines(r.out)) {
            // Both the first line and the even-spread header contain "--delays ".
            const std::size_t at = line.find("--delays ");
            if (at != std::string::npos)
                lists.push_back(line.substr(at + 9, line.find(':', at) - at - 9));
        }
        ASSERT_EQ(lists.size(), 2u);
        for (const std::string &list : lists) {
            // c[3] is the S/N given after -err; each list is rerun alone, without --j-scan.
            const RunResult again =
                runKova({"kova", "-err", c[3], "--delays", list, "--seed", "1"});
            EXPECT_EQ(again.status, 0) << list;
            EXPECT_EQ(again.err, "") << list;
            EXPECT_EQ(again.out.find("Warning"), std::string::npos) << list << "\n" << again.out;
        }
    }
}

// n delays evenly spaced from 1.5 ms to 12 ms, printed with %g; n = 3 gives 0.0015,0.00675,0.012.
// n must be at least 2, since the step divides by n - 1.
std::string delaysSpread(int n)
{
    std::string list;
    for (int k = 0; k < n; ++k) {
        char d[32];
        std::snprintf(d, sizeof d, "%g", 0.0015 + k * (0.012 - 0.0015) / (n - 1));
        list += (k == 0 ? "" : ",") + std::string(d);
    }
    return list;
}

// A plan of hours is refused before anything runs, and says what it would
// take; --long-plan is the way to run it.
TEST(PlanCost, HoursAreRefusedWithoutLongPlan)
{
    // The first plan scans 100 to 10000 Hz in 0.1 Hz steps (99001 J values) at 64 delays; the
    // second designs 64 delays over a wide --j-range. Both exceed the time limit.
    const std::vector<std::vector<std::string>> plans = {
        {"kova", "-err", "10", "--j-scan", "100,10000", "--j-step", "0.1", "--delays",
         delaysSpread(64)},
        {"kova", "--design", "64", "-err", "10", "--j-range", "50,20000", "--j-scan", "150,450",
         "--j-step", "50"},
    };
    for (const auto &plan : plans) {
        const RunResult r = runKova(plan);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out.find("J:"), std::string::npos) << r.out;
        // rfind with start 0 checks only that the message begins with this prefix.
        EXPECT_EQ(r.err.rfind("kova: this plan would take up to about ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(" trials at 64 delays); give --long-plan to run it\n"),
                  std::string::npos)
            << r.err;
    }
}

// A scan writes each row when it is done: stopped by a signal, it has
// written whole rows, each the row the whole scan gives for its J.
TEST(PlanCost, AnInterruptedScanKeepsItsFinishedRows)
{
    TempDir dir;
    const std::string out = dir.path() + "/rows.txt";
    // Run through the shell so that timeout can interrupt it and its output can be sent straight
    // to a file.
    const std::string scan = std::string(KOVA_BINARY) + " -err 10 --j-scan 100,600 --j-step 1 " +
                             "--seed 1 --delays " + delaysSpread(12);
    // timeout sends SIGINT after 3 s; a nonzero status shows the scan did not finish first.
    ASSERT_NE(std::system(("timeout -s INT 3 " + scan + " > " + out).c_str()), 0);
    std::FILE *f = std::fopen(out.c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::string kept;
    for (int c; (c = std::fgetc(f)) != EOF;)
        kept += static_cast<char>(c);
    std::fclose(f);
    const std::vector<std::string> rows = lines(kept);
    ASSERT_GT(rows.size(), 0u) << "no row within 3 s";
    // The full scan, 100 to 600 in 1 Hz steps, is 501 rows, so fewer rows shows the run was cut
    // short.
    ASSERT_LT(rows.size(), 501u);
    // The last byte is a line feed, so no row was left half written.
    EXPECT_EQ(kept.back(), '\n');
    // A finished scan over just the J values already written must give those same rows, so a row
    // does not depend on where the scan ends.
    const std::vector<std::string> head = lines(
        runKova({"kova", "-err", "10", "--j-scan", "100," + std::to_string(100 + rows.size() - 1),
                 "--j-step", "1", "--seed", "1", "--delays", delaysSpread(12)})
            .out);
    EXPECT_EQ(rows, head);
}

TEST(Design, WarnsOfARangeInMilliseconds)
{
    // 1.5 and 12 read as seconds are far longer than the other delays here, so kova warns that
    // they look like milliseconds.
    const RunResult r = runKova({"kova", "--design", "3", "-err", "10", "--j-scan", "200,300",
                                 "--j-step", "50", "--delay-range", "1.5,12", "--seed", "1"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(lines(r.out)[0], "Warning: --delay-range 1.5,12: delays are in seconds; these look "
                               "like milliseconds");
}

// The first delay keeps every J of the scan at half its amplitude where one
// can; where none can, standard error names the J's the suggested one
// weakens and points to a reference spectrum.
TEST(Design, FirstDelayServesTheWholeScanOrSaysWhoLoses)
{
    struct Case {
        const char *scan;
        // A null pointer leaves --intensities out, so the default applies.
        const char *intensities;  // nullptr: the default, ratios to the first spectrum
        bool weakened;
    };
    // 100 to 450 can be served by one first delay; 100 to 600 cannot unless reference ratios are
    // used.
    const Case cases[] = {
        {"100,450", nullptr, false},
        {"100,600", nullptr, true},
        {"100,600", "reference-ratios", false},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args = {"kova", "--design", "3",  "-err",   "20", "--j-scan",
                                         c.scan, "--j-step", "50", "--seed", "1"};
        if (c.intensities) {
            args.push_back("--intensities");
            args.push_back(c.intensities);
        }
        const RunResult r = runKova(args);
        ASSERT_EQ(r.status, 0) << c.scan << r.err;
        const std::string delays = lines(r.out)[0];
        ASSERT_EQ(delays.rfind("--delays ", 0), 0u) << delays;
        // The first suggested delay, read from just after "--delays ".
        const float first = std::strtof(delays.c_str() + 9, nullptr);
        float lo = 0, hi = 0;
        std::sscanf(c.scan, "%f,%f", &lo, &hi);
        int weak = 0;
        // Counts J values, stepping by 50 up to the scan's top, where |sin(π·J·first)| is below
        // 0.5; for 100,450 that checks 8 values.
        for (float J = lo; J <= hi; J += 50.0f)
            weak += std::fabs(std::sin(3.14159265 * J * first)) < 0.5;
        if (c.weakened) {
            EXPECT_GT(weak, 0) << delays;
            // The message must start with the weakened range and also name --intensities
            // reference-ratios.
            EXPECT_EQ(r.err.rfind("kova: --design: no first delay keeps every J of 100-600 Hz "
                                  "at half its amplitude or more; ",
                                  0),
                      0u)
                << r.err;
            EXPECT_NE(r.err.find("--intensities reference-ratios"), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(r.err, "") << c.scan;
            // With reference ratios the first delay is not checked, only that no warning is
            // printed.
            if (!c.intensities) {
                EXPECT_EQ(weak, 0) << delays;
            }
        }
    }
}

// The suggestion holds below the S/N it was planned for: run again at half
// the S/N (other trials), no J aliases in more than 1 % of its trials and
// the worst ERR_J stays within 2.5 times the planned one.
TEST(Design, SuggestionHoldsAtHalfTheSN)
{
    struct Case {
        const char *n, *SN, *halfSN, *scan;
    };
    const Case cases[] = {{"6", "10", "5", "150,450"}, {"3", "20", "10", "100,450"}};
    // Picks the largest ERR_J and ALIAS over the text rows; the spaces in the format match the
    // column padding, and lines that are not rows fail the match and are skipped.
    const auto worst = [](const std::string &out, double *errJ, double *alias) {
        *errJ = 0.0, *alias = 0.0;
        for (const std::string &line : lines(out)) {
            double J, A, E, P;
            if (std::sscanf(line.c_str(), "J: %lf ERR_A: %lf ERR_J: %lf ALIAS: %lf%%", &J, &A, &E,
                            &P) == 4)
                *errJ = std::max(*errJ, E), *alias = std::max(*alias, P);
        }
    };
    for (const Case &c : cases) {
        const RunResult plan = runKova({"kova", "--design", c.n, "-err", c.SN, "--j-scan", c.scan,
                                        "--j-step", "50", "--seed", "1"});
        ASSERT_EQ(plan.status, 0) << plan.err;
        const std::vector<std::string> planLines = lines(plan.out);
        const std::string delays = planLines[0].substr(std::string("--delays ").size());
        std::string suggestedRows;
        // The suggested rows start at out[3] and end at the first line that does not begin with
        // "J:".
        for (std::size_t i = 3; i < planLines.size() && planLines[i].rfind("J:", 0) == 0; ++i)
            suggestedRows += planLines[i] + "\n";
        double plannedErrJ, plannedAlias;
        worst(suggestedRows, &plannedErrJ, &plannedAlias);
        // A zero here would mean no suggested rows were parsed.
        ASSERT_GT(plannedErrJ, 0.0) << plan.out;
        // Half the S/N and seed 2, so both the noise and the trials differ from the plan's.
        const RunResult half = runKova({"kova", "-err", c.halfSN, "--j-scan", c.scan, "--j-step",
                                        "50", "--delays", delays, "--seed", "2"});
        ASSERT_EQ(half.status, 0) << half.err;
        double errJ, alias;
        worst(half.out, &errJ, &alias);
        // Here alias is in percent, read from the text rows, so 1.0 means 1 %.
        EXPECT_LE(alias, 1.0) << c.n << " delays at S/N " << c.halfSN << ": " << delays;
        EXPECT_LE(errJ, 2.5 * plannedErrJ) << c.n << " delays at S/N " << c.halfSN << ": " << delays
                                           << ", planned " << plannedErrJ;
    }
}

// A file-size limit reached while the picture is written (SIGXFSZ) leaves
// every mode's report whole on standard output, as a file holds it, and no
// temporary picture: each mode writes its report out before the picture.
TEST(PictureCutShort, EveryModeKeepsItsReport)
{
    TempDir dir;
    // A one-row peak table; its size stays far below the file-size limit.
    const std::string table = dir.write(
        "peaks.tab", "    1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 +1.0e+05 1 1 1 1 1 1 1 "
                     "0.97 -0.25 0.29\n");
    const std::vector<std::vector<std::string>> runs = {
        {"kova", "-tab", table, "-noise", "5000"},
        {"kova", "-tab", table, "-noise", "5000", "--tsv"},
        {"kova", "-err", "10", "--seed", "1"},
        {"kova", "-err", "10", "--seed", "1", "--tsv"},
        {"kova", "-err", "10", "--j-scan", "150,450", "--j-step", "50", "--seed", "1"},
        {"kova", "-err", "10", "--j-scan", "150,450", "--j-step", "50", "--seed", "1", "--tsv"},
        {"kova", "-err", "10", "--j-scan", "150,450", "--j-step", "50", "--design", "3", "--seed",
         "1"},
    };
    for (const std::vector<std::string> &run : runs) {
        // Labels each run by its last argument and by its first option and value.
        SCOPED_TRACE(run.back() + " after " + run[1] + " " + run[2]);
        const RunResult whole = runKova(run);
        ASSERT_EQ(whole.status, 0);
        // The report must fit under the 2048-byte limit, so only the picture can reach it.
        ASSERT_LT(whole.out.size(), 2048u);
        std::vector<std::string> plotted = run;
        plotted.push_back("--plot");
        plotted.push_back(dir.path() + "/picture.svg");
        RunSetup setup;
        // Limits each file the run writes to 2048 bytes, which is less than any picture, so
        // writing the picture must exceed it.
        setup.fileSizeLimit = 2048;  // less than any picture
        const RunResult cut = runKovaWith(plotted, setup);
        // The default action of SIGXFSZ ends the run, and the test expects that signal.
        EXPECT_EQ(cut.signal, SIGXFSZ);
        // The report written before the picture is still whole on standard output.
        EXPECT_EQ(cut.out, whole.out);
        std::vector<std::string> left;
        for (const auto &entry : std::filesystem::directory_iterator(dir.path()))
            left.push_back(entry.path().filename().string());
        // After the cut, neither picture.svg nor any temporary file may remain beside the table.
        EXPECT_EQ(left, std::vector<std::string>{"peaks.tab"});
    }
}

}  // namespace
