// The command line as a user meets it: the built program run with an argument
// vector, its standard output compared byte for byte, and its exit status.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include <string>
#include <utility>
#include <vector>

#include "run_kova.h"

namespace {

// Expected standard output when kova gets no options at all, compared byte for byte with status 1.
// The cases pass both a bare "kova" and a full path as the program name, and both expect this same
// text, so the hint never echoes the path it was started under.
const std::string hint = "......\nType <kova -help> for usage instruction\n";
// Expected standard output whenever -err has no usable ratio: no word after it, a zero written as
// 0, 0.0 or -0, nan or -nan, or an option word such as -help standing where the ratio should be.
// The program named kova-err, given no ratio, prints the same line.
const std::string noRatio = "Must input S/N ratio!\n";
// The classic usage text, with its trailing blanks and its ending of newline, blank, newline,
// blank and no final newline. Each help case compares it byte for byte, so any change to the
// program's wording or spacing fails all of them.
const std::string help =
    "**********************  KOVA  **********************************************\n"
    "KOVA is a simple program used for fitting three intensity values extracted\n"
    "from CBCACONH-J experiment with Asin(PI*J*tau) to determine A and J. It uses\n"
    "the SIMPLEX optimization routine. \n"
    "USAGE: KOVA -<OPTION>\n"
    "-tab  <filename>    nmrDraw assigned peak table of the 3D CBCACONH-J spectrum\n"
    "                                           --required input\n"
    "-tau  <time point 0> <time point 1> <time point 2> in unit of sec \n"
    "      Default  0.00193  0.00373  0.00722   --required input\n"
    "-noise  <noise estimated in nmrDraw>       --required input\n"
    "-err  <Signal:Noise ratio>   if used, the program will do error simulation for \n"
    "                             ref. spectrum peak with input S/N \n"
    "                                        --optional\n"
    "\n \n ";

// Builds the classic open-failure line from the name kova tried to open. An empty name gives two
// blanks between "file" and "...". The suffix " ...\n" is always 5 characters, and openReason
// relies on that count to cut the name back out.
std::string openError(const std::string &name)
{
    // Example: openError("/x.tab") gives "Error opening input file /x.tab ...\n".
    return "Error opening input file " + name + " ...\n";
}

// One classic command line, checked for its standard output and exit status only; the expected
// standard error is not stored here but derived from the output by openReason.
struct CliCase {
    // Becomes the gtest parameter name through the lambda at the instantiation, so it must be
    // unique within the suite and hold only letters, digits and underscores.
    const char *name;
    // Holds the whole argument vector, argv[0] included. The program name matters: a name ending
    // in "-err" behaves as though -err were given.
    std::vector<std::string> argv;
    // The exact standard output, byte for byte.
    std::string out;
    // The expected exit status; every classic case here expects 1.
    int status;
};

// Prints only the case name, so gtest failure messages show a readable label instead of the raw
// bytes of a parameter.
std::ostream &operator<<(std::ostream &os, const CliCase &c)
{
    return os << c.name;
}

// Lies under a directory that does not exist, so opening it fails with "No such file or directory"
// from any working directory. openReason counts on that.
const std::string missing = "/nonexistent/peaks.tab";
// Example: 13 characters of directory, 250 'p' and ".tab" make 267 characters. With the other
// words the command line runs past 199 characters, which is the point of
// CommandLineOver199Characters.
const std::string longName = "/nonexistent/" + std::string(250, 'p') + ".tab";

// Cases drawn from the classic option reading. -help anywhere, even inside -helpme, prints the
// usage. The word after -tab is taken as the file name even when it looks like an option. -table
// counts as -tab. Option words inside a file name or the program's directory are ignored, while a
// program name ending in -err counts.
const CliCase cliCases[] = {
    {"NameAlonePrintsHint", {"kova"}, hint, 1},
    {"HintUsesNoPathOfItsOwn", {"/usr/local/bin/kova"}, hint, 1},
    {"HelpAlone", {"kova", "-help"}, help, 1},
    {"HelpInsideLongerWord", {"kova", "-helpme"}, help, 1},
    {"HelpWinsOverValidOptions", {"kova", "-tab", missing, "-noise", "5", "-help"}, help, 1},
    {"ErrAsLastWord", {"kova", "-err"}, noRatio, 1},
    {"ErrZero", {"kova", "-err", "0"}, noRatio, 1},
    {"ErrZeroPointZero", {"kova", "-err", "0.0"}, noRatio, 1},
    {"ErrNegativeZero", {"kova", "-err", "-0"}, noRatio, 1},
    {"ErrFollowedByHelp", {"kova", "-err", "-help"}, noRatio, 1},
    {"ErrThenLaterHelp", {"kova", "-err", "20", "-help"}, help, 1},
    {"ProgramNameEndingInErr", {"/opt/bin/kova-err", "-tab", missing}, noRatio, 1},
    {"NoTableGiven", {"kova", "-noise", "5"}, openError(""), 1},
    {"TableMissing", {"kova", "-tab", missing, "-noise", "5"}, openError(missing), 1},
    {"TableAsLastWord", {"kova", "-tab"}, openError(""), 1},
    {"TablePrefixOfLongerWord", {"kova", "-table", missing}, openError(missing), 1},
    {"TableNamedLikeAnOption", {"kova", "-tab", "-noise", "5"}, openError("-noise"), 1},
    {"TableNameContainingTau",
     {"kova", "-tab", "/nonexistent/peaks-tau.tab", "-tau", "0.001", "0.002", "0.003"},
     openError("/nonexistent/peaks-tau.tab"),
     1},
    {"TableNameContainingErr",
     {"kova", "-tab", "/nonexistent/hsqc-err.tab"},
     openError("/nonexistent/hsqc-err.tab"),
     1},
    {"TableNameContainingHelp",
     {"kova", "-tab", "/nonexistent/gb1-helper.tab"},
     openError("/nonexistent/gb1-helper.tab"),
     1},
    {"DirectoryOfProgramContainingHelp",
     {"/opt/nmr-help/kova", "-tab", missing},
     openError(missing),
     1},
    {"ErrNotANumber", {"kova", "-err", "nan"}, noRatio, 1},
    {"ErrNegativeNotANumber", {"kova", "-err", "-nan"}, noRatio, 1},
    {"CommandLineOver199Characters",
     {"kova", "-noise", "5", "-tab", longName},
     openError(longName),
     1},
    {"OptionWordWithLongAttachment",
     {"kova", "-tab" + std::string(300, 'x'), missing},
     openError(missing),
     1},
};

// Empty fixture that exists only to carry CliCase parameters into TEST_P.
class Cli : public testing::TestWithParam<CliCase> {};

// The reason a table was not opened goes to standard error; no table here
// exists (the names lead nowhere).
std::string openReason(const std::string &out)
{
    // The fixed prefix that openError writes before the name.
    const std::string start = "Error opening input file ";
    // rfind with position 0 tests for a prefix only. Outputs that do not start with it, such as
    // the hint, help and noRatio texts, expect nothing on standard error.
    if (out.rfind(start, 0) != 0)
        return "";
    // Removes the prefix and the 5-character " ...\n" suffix. Example: "Error opening input file
    // /nonexistent/peaks.tab ...\n" leaves "/nonexistent/peaks.tab". For openError("") the
    // remaining length is 0, so the name comes back empty.
    const std::string name = out.substr(start.size(), out.size() - start.size() - 5);
    // An empty name means no -tab value reached the opener, which gets its own message. Every
    // named table in cliCases leads nowhere, so the reason is always ENOENT's text.
    return name.empty() ? "kova: no table was named (-tab FILE)\n"
                        : "kova: cannot open " + name + ": No such file or directory\n";
}

// Runs once per CliCase, checking all three outputs of a single run.
TEST_P(Cli, PrintsExactlyAndExitsWithStatus)
{
    const CliCase &c = GetParam();
    // RunResult carries the captured standard output, standard error and exit status that the
    // three checks below compare.
    const RunResult r = runKova(c.argv);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, c.status);
    // The streamed text appears only when the check fails, naming the rule being tested.
    EXPECT_EQ(r.err, openReason(c.out)) << "all other messages belong on standard output";
}

// The lambda turns each case's name into the test's suffix, such as
// Cases/Cli.PrintsExactlyAndExitsWithStatus/HelpAlone.
INSTANTIATE_TEST_SUITE_P(Cases, Cli, testing::ValuesIn(cliCases),
                         [](const testing::TestParamInfo<CliCase> &i) { return i.param.name; });

// The command lines of the fixes that followed: standard output, standard
// error and status, byte for byte. "{dir}" in a word or an expected text
// stands for the directory of the fixtures below.
struct RunCase {
    // Test name for caseName; duplicates are allowed only across different instantiation prefixes,
    // as MessageOnStandardErrorWithTsv shows by appearing under both HalfRead and Delays.
    const char *name;
    // Words may hold "{dir}", which withDir replaces before the run.
    std::vector<std::string> argv;
    // Expected standard output; "{dir}" is replaced here too.
    std::string out;
    // Expected standard error, after the same replacement.
    std::string err;
    // Expected exit status: 0 for a run that reports, even one that fits nothing, and 1 for a
    // refusal.
    int status;
    // A non-empty value is a path relative to the fixture directory. "." names the directory
    // itself, which DirectoryAsStandardInput uses to get a read error.
    const char *input = "";  // a fixture read as standard input; "" for /dev/null
};

// Same reason as for CliCase: failure messages show the name rather than the argument bytes.
std::ostream &operator<<(std::ostream &os, const RunCase &c)
{
    return os << c.name;
}

// One assigned peak of A = 1, J = 290 Hz, height 1e5, at the default delays
// and with a fourth intensity at 0.0108 s.
const std::string peakFields =
    "    1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 +1.0e+05 1 1 1 "
    "1 1 1 1 0.97 -0.25 0.29";
// 25 ones, the HEIGHT, seven more columns (ASS is 1) and three intensities make 36 fields, the
// count the "has only 3 of 36 fields" warnings use. The two-digit intensities fit to A 0.987 and J
// 290.111 rather than exactly 1 and 290.
const std::string onePeak = peakFields + "\n";
// A negative peak, A = -3e4, J = 300 Hz, at the default delays, in HEIGHT's
// units.
const std::string negativePeak =
    "    1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 -3.0e+04 1 1 1 "
    "1 1 1 1 -29080.8 10956.1 -14945.6\n";
// A 37th field, a fourth intensity at 0.0108 s. With the default three delays kova refuses the
// table. Given four delays it fits J 290.090, and one.tab with four delays reports "36 of 37
// fields".
const std::string fourDelays = peakFields + " -0.40\n";

// The same peak at six delays, 1.93 to 10.8 ms: after the 33 classic
// columns, and as a seriesTab table's six Z_A columns with a residue label.
const std::string sixDelays = "0.00193,0.00373,0.00553,0.00722,0.00901,0.0108";
const std::string sixIntensities = "0.9825 -0.2539 -0.9474 0.2904 0.9378 -0.4029";
// 33 classic columns plus six intensities: 39 fields, matching "has only 36 of 39 fields" when
// one.tab is given six delays.
const std::string sixClassic =
    "    1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 +1.0e+05 1 1 1 "
    "1 1 1 1 " +
    sixIntensities + "\n";
// seriesTab layout: HEIGHT is the fourth column and ASS holds the label W69, which the report
// prints in place of a number. The six Z_A columns are the intensities.
const std::string sixSeries = "VARS INDEX X_AXIS Y_AXIS HEIGHT ASS Z_A0 Z_A1 Z_A2 Z_A3 Z_A4 Z_A5\n"
                              "    1 1 1 +1.0e+05 W69 " +
                              sixIntensities + "\n";

// The VARS line of a classic 3D table's 33 columns.
const std::string classicVars =
    "VARS   INDEX X_AXIS Y_AXIS Z_AXIS DX DY DZ X_PPM Y_PPM Z_PPM X_HZ Y_HZ Z_HZ XW YW ZW "
    "XW_HZ YW_HZ ZW_HZ X1 X3 Y1 Y3 Z1 Z3 HEIGHT DHEIGHT VOL PCHI2 TYPE ASS CLUSTID MEMCNT";

// Writes every fixture the CliRun cases name. It returns a bool only so that it can initialise a
// function-local static, which makes it run once per process.
bool writeFixtures(const TempDir &dir)
{
    // One peak under three names, so the blank and the option word inside the file name are the
    // only things that differ between the blank cases.
    for (const char *name : {"one.tab", "my peaks.tab", "run -err 5.tab"})
        dir.write(name, onePeak);
    // Read by FourDelays, FourNamedIntensitiesFourDelays and the refusal cases for a fourth
    // intensity that has no delay.
    dir.write("four.tab", fourDelays);
    // A negative peak in HEIGHT units. Example: HEIGHT -3e4 with -noise 1500 gives an S/N of
    // -20.00.
    dir.write("negative.tab", negativePeak);
    dir.write("flat.tab",
              negativePeak + "    2 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 +1.0e+05 1 1 1 "
                             "1 7 1 1 0 0 0\n"
                             "    3 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 +1.0e+05 1 1 1 "
                             "1 8 1 1 0.5 0.5 0.5\n");
    // Classic columns followed by six intensities, for the --delays cases and the -tau refusal
    // that lists six delays.
    dir.write("six.tab", sixClassic);
    // The seriesTab form of the six-delay peak.
    dir.write("six.ser", sixSeries);
    // The VARS line names I0 to I2 after the 33 classic columns; the fit must match one.tab's
    // exactly.
    dir.write("named.tab", classicVars + " I0 I1 I2\n" + onePeak);
    // Four named intensity columns, which must be refused when only three delays are given.
    dir.write("named4.tab", classicVars + " I0 I1 I2 I3\n" + fourDelays);
    // The last 15 characters of peakFields are "0.97 -0.25 0.29". Cutting them keeps the trailing
    // blank, and the three huge intensities drive the fit to a non-finite RMS.
    dir.write("huge.tab", peakFields.substr(0, peakFields.size() - 15) + "1e30 -2e30 3e30\n");
    // A VARS line with no Z_AXIS, which kova reports as a 2D table when it arrives on standard
    // input.
    dir.write("2d.tab", "VARS INDEX X_AXIS Y_AXIS\n");
    // Has a header line but no peak line, so the run fits nothing but still exits 0.
    dir.write("none.tab", "REMARK no peak lines\n");
    // A peak line of only 3 fields, which draws the "3 of 36 fields" warning.
    dir.write("short.tab", "REMARK one short line\n    1 2 3\n");
    // The one peak in UTF-16 (little-endian), with and without its mark.
    std::string utf16;
    // Puts a zero byte after every character, which is UTF-16 little-endian for this ASCII text.
    // The REMARK line makes the first line of the file a header line.
    for (const char c : "REMARK x\n" + onePeak)
        utf16 += std::string(1, c) + '\0';
    // The two leading bytes are the little-endian byte-order mark; the expected message says kova
    // recognises the encoding by that mark.
    dir.write("utf16.tab", "\xff\xfe" + utf16);
    dir.write("utf16le.tab", utf16);
    // Text lines that are neither header lines nor peak lines, so kova refuses the file outright.
    dir.write("text.tab", "Assignment w1 w2 w3\nK6CA 56.1 121.3 8.2\n");
    // Example: 4 blanks plus 25 copies of "1 " put HEIGHT at offset 54, and "+1.0e+05" has 8
    // characters, ending at 62. Splicing in "inf" there makes HEIGHT infinite while the
    // intensities stay as they were.
    dir.write("inf.tab", peakFields.substr(0, 54) + "inf" + peakFields.substr(62) + "\n");
    // A = 1 at J = 130 and 420 Hz, at the default delays.
    const std::string columns = peakFields.substr(0, peakFields.size() - 15);
    // Fitted with --j-range 150,400, it must end at the window's edge and come back near J 130.
    dir.write("j130.tab", columns + "0.7091 0.9989 0.1917\n");
    // Fitted with --j-range 100,250, its J lies outside the window, so the fit misses the noise.
    dir.write("j420.tab", columns + "0.5605 -0.9782 -0.1016\n");
    return true;
}

// Both statics are initialised on the first call only, and C++ guarantees that initialisation
// happens once even if two threads arrive together. The directory and its files then last for the
// rest of the test process.
const std::string &fixtureDir()
{
    static const TempDir dir;
    static const bool written = writeFixtures(dir);
    (void)written;
    // Returns the directory object's own path, which stays in place because dir is static.
    return dir.path();
}

// Takes its argument by value and returns the edited copy, so the case tables stay untouched. The
// first call also creates the fixtures.
std::string withDir(std::string text)
{
    const std::string mark = "{dir}";
    // Replaces every "{dir}". Example: "Error opening input file {dir}/no such.tab ...\n" gets the
    // fixture directory path in place of the mark.
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
        text.replace(at, mark.size(), fixtureDir());
    return text;
}

// Empty fixture for the RunCase suites; each INSTANTIATE_TEST_SUITE_P below adds one group of
// cases to it.
class CliRun : public testing::TestWithParam<RunCase> {};

// Compares all three outputs of one run against the case, after "{dir}" has been replaced in the
// arguments and in both expected texts.
TEST_P(CliRun, PrintsExactlyAndExitsWithStatus)
{
    const RunCase &c = GetParam();
    std::vector<std::string> argv;
    // Only the words are rewritten here; the expected texts are rewritten at the comparisons.
    for (const std::string &word : c.argv)
        argv.push_back(withDir(word));
    // An empty input stays empty, so standard input is /dev/null. Example: "one.tab" becomes the
    // fixture directory plus "/one.tab".
    const std::string input = *c.input != '\0' ? fixtureDir() + "/" + c.input : "";
    // The empty second argument is the one that the standard-output write-error tests set to
    // "/dev/full".
    const RunResult r = runKova(argv, "", input);
    EXPECT_EQ(r.out, withDir(c.out));
    EXPECT_EQ(r.err, withDir(c.err));
    EXPECT_EQ(r.status, c.status);
}

// Shared naming lambda for every CliRun instantiation.
auto caseName = [](const testing::TestParamInfo<RunCase> &i) { return i.param.name; };

// one.tab at -noise 5000. Example: HEIGHT 1e5 / 5000 gives S/N 20.00, and A and J are the
// two-digit fit, rounded.
const std::string oneReport =
    "Assignment:    1  RMS:    0.001  S/N:   20.00 A:     0.987 J:   290.111\n";
// The same fit in full precision as tab-separated columns. The header has no err_A, err_J or alias
// columns because --mc is not given.
const std::string oneTsv =
    "assignment\tline\tindex\theight\tsnr\trms\tA\tJ\trefit\tchi2\n"
    "1\t1\t1\t100000\t20\t0.00119827152\t0.987269998\t290.11145\t0\t0.00172302558\n";
// Goes to standard error whenever not one peak line was fitted, while the exit status stays 0.
const std::string nothingFitted = "Note: no assigned peak line was fitted\n";
// The -err 20 --seed 1 summary. Every run that uses it passes --seed 1, so that its numbers repeat
// from run to run.
const std::string seed1Summary = "S/N:   20.00    ERR_A:    0.050    ERR_J:    2.509\n";

// A value that only begins like a number stops the run; one that is wholly
// a number, or no number at all, is read as the classic line reads it.
const RunCase halfReadCases[] = {
    {"NoiseWithThousandsSeparator",
     {"kova", "-tab", "{dir}/one.tab", "-noise", "45,000"},
     "kova: -noise takes a number, not \"45,000\"\n",
     "",
     1},
    {"NoiseWithUnit",
     {"kova", "-noise", "45k"},
     "kova: -noise takes a number, not \"45k\"\n",
     "",
     1},
    {"DelaysInMilliseconds",
     {"kova", "-tau", "1.93ms", "3.73ms", "7.22ms"},
     "kova: -tau takes a number, not \"1.93ms\"\n",
     "",
     1},
    {"LastDelayHalfRead",
     {"kova", "-tau", "0.00193", "0.00373", "7.22ms"},
     "kova: -tau takes a number, not \"7.22ms\"\n",
     "",
     1},
    {"RatioHalfRead", {"kova", "-err", "20x"}, "kova: -err takes a number, not \"20x\"\n", "", 1},
    {"ProgramNamedKovaErr", {"kova-err", "20x"}, "kova: -err takes a number, not \"20x\"\n", "", 1},
    {"HalfReadBeforeHelp",
     {"kova", "-noise", "45k", "-help"},
     "kova: -noise takes a number, not \"45k\"\n",
     "",
     1},
    {"ArgumentWithABlank",
     {"kova", "-noise", "45 000"},
     "kova: -noise takes a number, not \"45 000\"\n",
     "",
     1},
    {"WordQuotedLikeATableField",
     {"kova", "-noise", "5\x1b[2J" + std::string(50, '0')},
     "kova: -noise takes a number, not \"5\\x1b[2J" + std::string(35, '0') + "\"\n",
     "",
     1},
    {"MessageOnStandardErrorWithTsv",
     {"kova", "--tsv", "-noise", "45k"},
     "",
     "kova: -noise takes a number, not \"45k\"\n",
     1},
    {"WholeNumberWithSignAndExponent",
     {"kova", "-tab", "{dir}/one.tab", "-noise", "+5e3"},
     oneReport,
     "",
     0},
    {"WordThatIsNoNumberKeepsTheDelay",
     {"kova", "-tab", "{dir}/one.tab", "-tau", "0.00193", "0.00373", "-noise", "5000"},
     oneReport,
     "",
     0},
    {"RatioFollowedByHelp", {"kova", "-err", "-help"}, noRatio, "", 1},
};
// A value is refused only when it starts as a number and then stops, like "45k" or "1.93ms". A
// word that is no number at all, such as -noise following two -tau delays, is read the classic
// way: the third delay keeps its default and the run matches oneReport.
INSTANTIATE_TEST_SUITE_P(HalfRead, CliRun, testing::ValuesIn(halfReadCases), caseName);

// Example: at delays k times 0.002 s, π·1000·0.002·k is 2πk, so sin(π(1000−J)τ) is −sin(πJτ) at
// every delay. J and 1000−J, with A's sign turned, then give the same intensities.
const std::string twoMsFold =
    "Warning: -tau 0.002 0.004 0.008: every delay is a multiple of 2 ms, so J from 300 to 700 Hz "
    "and 1000 - J fit alike; no fit tells them apart at any S/N (in a series still to record, "
    "move a delay off that grid)\n";
// Shared text of the refusal for delays far too long. Example: (700 − 50) Hz times 7.22 s divided
// by 2 is about 2346 periods, printed as 2.35e+03. The fix it suggests divides each delay by 1000.
const std::string refusedMilliseconds =
    ": at these delays the sine runs through 2.35e+03 periods across J from 50 to 700 Hz: every "
    "J has others a few hertz away that fit as well; delays are in seconds: did you mean ";

// Delays that fold J: one warning on standard error before anything else,
// and standard output as it was (the classic -err line too); the run goes
// on. Delays that cannot measure J at all stop the run with the likely fix.
const RunCase delayWarningCases[] = {
    {"TauInMilliseconds",
     {"kova", "-tab", "{dir}/one.tab", "-noise", "5000", "-tau", "1.93", "3.73", "7.22"},
     "kova: -tau 1.93 3.73 7.22" + refusedMilliseconds + "-tau 0.00193 0.00373 0.00722?\n",
     "",
     1},
    {"FoldingTauWarnsOnStandardError",
     {"kova", "-tab", "{dir}/one.tab", "-noise", "5000", "-tau", "0.002", "0.004", "0.008"},
     "Assignment:    1  RMS:    0.053  S/N:   20.00 A:     0.975 J:   263.840\n",
     twoMsFold,
     0},
    // A run that stops at once is told only why.
    {"NoWarningBeforeTheOpenError",
     {"kova", "-tab", missing, "-tau", "0.002", "0.004", "0.008"},
     openError(missing),
     "kova: cannot open " + missing + ": No such file or directory\n",
     1},
    {"WarningBeforeTheTablesOwnWarnings",
     {"kova", "-tab", "{dir}/short.tab", "-noise", "5000", "-tau", "0.002", "0.004", "0.008"},
     "Warning: line 2: has only 3 of 36 fields, line not fitted\n",
     twoMsFold + nothingFitted,
     0},
    {"WarningOnStandardErrorWithTsv",
     {"kova", "-tab", "{dir}/one.tab", "-noise", "5000", "-tau", "0.002", "0.004", "0.008",
      "--tsv"},
     "assignment\tline\tindex\theight\tsnr\trms\tA\tJ\trefit\tchi2\n"
     "1\t1\t1\t100000\t20\t0.0529197901\t0.97496146\t263.8396\t0\t3.360605\n",
     twoMsFold + referenceNote,
     0},
    {"ErrorSimulationKeepsItsLine",
     {"kova", "-err", "20", "--seed", "1", "-tau", "0.002", "0.004", "0.008"},
     "S/N:   20.00    ERR_A:    0.043    ERR_J:    4.877\n",
     twoMsFold,
     0},
    {"SmallFoldIsANote",
     {"kova", "-err", "20", "--seed", "1", "--delays", "0.0015,0.003,0.0045,0.006,0.0075,0.009"},
     "S/N:   20.00    ERR_A:    0.027    ERR_J:    1.695\n",
     "Note: --delays 0.0015,0.003,0.0045,0.006,0.0075,0.009: every delay is a multiple of 1.5 ms, "
     "so J from 633 to 700 Hz and 1333 - J fit alike\n",
     0},
    {"DelaysListInMilliseconds",
     {"kova", "-err", "20", "--seed", "1", "--delays", "1.93,3.73,7.22"},
     "kova: --delays 1.93,3.73,7.22" + refusedMilliseconds + "--delays 0.00193,0.00373,0.00722?\n",
     "",
     1},
    {"DelaysAMillionTimesTooShort",
     {"kova", "-err", "10", "--delays", "1.93e-9,3.73e-9,7.22e-9"},
     "kova: --delays 1.93e-09,3.73e-09,7.22e-09: at these delays no J up to 700 Hz turns the "
     "sine by more than 1.6e-05 radians: every curve is a straight line through zero, and A J is "
     "all the points measure; delays are in seconds: did you mean "
     "--delays 0.00193,0.00373,0.00722?\n",
     "",
     1},
    {"DelaysFarTooLong",
     {"kova", "-err", "10", "--delays", "1e30,2e30,3e30"},
     "kova: --delays 1e+30,2e+30,3e+30: at these delays the sine runs through 9.75e+32 periods "
     "across J from 50 to 700 Hz: every J has others a few hertz away that fit as well; delays "
     "are in seconds: did you mean --delays 0.001,0.002,0.003?\n",
     "",
     1},
    // A window of J that suits long delays lets them be.
    {"WindowThatSuitsTheDelays",
     {"kova", "-tab", "{dir}/one.tab", "-noise", "5000", "-tau", "1.93", "3.73", "7.22",
      "--j-range", "0.05,0.4"},
     "Assignment:    1  RMS:    0.001  S/N:   20.00 A:     0.987 J:     0.290\n",
     "Warning: -tau 1.93 3.73 7.22: delays are in seconds; these look like milliseconds\n",
     0},
};
INSTANTIATE_TEST_SUITE_P(DelayWarnings, CliRun, testing::ValuesIn(delayWarningCases), caseName);

// File names with blanks: the values after an option word are whole
// arguments.
const RunCase blankCases[] = {
    {"TableNameWithABlank",
     {"kova", "-tab", "{dir}/my peaks.tab", "-noise", "5000"},
     oneReport,
     "",
     0},
    {"MissingTableNameWithABlank",
     {"kova", "-tab", "{dir}/no such.tab"},
     "Error opening input file {dir}/no such.tab ...\n",
     "kova: cannot open {dir}/no such.tab: No such file or directory\n",
     1},
    {"TablePrefixWithABlankName",
     {"kova", "-table", "{dir}/my peaks.tab", "-noise", "5000"},
     oneReport,
     "",
     0},
    {"OptionWordsInsideTheNameDoNotCount",
     {"kova", "-tab", "{dir}/run -err 5.tab", "-noise", "5000"},
     oneReport,
     "",
     0},
    {"WholeCommandInOneArgument", {"kova", "-tab {dir}/one.tab -noise 5000"}, oneReport, "", 0},
    {"EmptyArgumentsHoldNoWord",
     {"kova", "-tab", "", "{dir}/one.tab", "-noise", "", "5000"},
     oneReport,
     "",
     0},
};
// WholeCommandInOneArgument shows that one argument holding blanks is still split into words,
// while EmptyArgumentsHoldNoWord shows that empty arguments are skipped, so "-tab" takes the next
// non-empty word.
INSTANTIATE_TEST_SUITE_P(Blanks, CliRun, testing::ValuesIn(blankCases), caseName);

// -tab - reads standard input.
const RunCase standardInputCases[] = {
    {"TableOnStandardInput", {"kova", "-tab", "-", "-noise", "5000"}, oneReport, "", 0, "one.tab"},
    {"TsvOfStandardInput",
     {"kova", "-tab", "-", "-noise", "5000", "--tsv"},
     oneTsv,
     referenceNote,
     0,
     "one.tab"},
    {"NotThreeD",
     {"kova", "-tab", "-", "-noise", "5000"},
     "Error: standard input is a 2D peak table (its VARS line has no Z_AXIS); kova fits 3D "
     "CBCACONH-J tables\n",
     "",
     1,
     "2d.tab"},
    {"EscapeInTheNameIsShownNotSent",
     {"kova", "-tab", "{dir}/\x1b[2J.tab"},
     "Error opening input file {dir}/\\x1b[2J.tab ...\n",
     "kova: cannot open {dir}/\\x1b[2J.tab: No such file or directory\n",
     1},
    {"DirectoryAsStandardInput",
     {"kova", "-tab", "-", "-noise", "5000"},
     "Error reading input file standard input: Is a directory\n",
     "",
     1,
     "."},
};
// The escape byte in a file name is printed as the text \x1b in both messages, never as the raw
// byte.
INSTANTIATE_TEST_SUITE_P(StandardInput, CliRun, testing::ValuesIn(standardInputCases), caseName);

// --help wherever it stands prints the usage on standard output, status 0;
// every option the usage names is one kova takes, and the manual page
// describes it.
TEST(Usage, ListsEveryOptionKovaTakesAndTheManualDescribes)
{
    // The long form exits 0, unlike the classic -help, which exits 1.
    const RunResult usage = runKova({"kova", "--help"});
    EXPECT_EQ(usage.status, 0);
    // A position of 0 from rfind means usage.out starts with this text.
    EXPECT_EQ(usage.out.rfind("Usage: kova -tab TABLE -noise NOISE", 0), 0u) << usage.out;
    // The usage must be identical after -err, after --tsv and for -h, which shows that --help is
    // honoured wherever it appears.
    for (const std::vector<std::string> &other :
         {std::vector<std::string>{"kova", "-err", "20", "--help"},
          std::vector<std::string>{"kova", "--tsv", "--help"},
          std::vector<std::string>{"kova", "-h"}}) {
        const RunResult r = runKova(other);
        // other[1] names the word that differs in each run.
        EXPECT_EQ(r.out, usage.out) << other[1];
        EXPECT_EQ(r.status, 0) << other[1];
    }
    // KOVA_SOURCE_DIR is a string literal, so the path is joined at compile time.
    const std::string manual = readFile(KOVA_SOURCE_DIR "/kova.1");
    std::set<std::string> options;
    // Collects every word that starts with "--" in the usage text, stopping at the first character
    // that is not a lowercase letter or a hyphen.
    for (size_t at = usage.out.find("--"); at != std::string::npos;
         at = usage.out.find("--", at + 1)) {
        // Example: "--j-range LO,HI" ends at the blank, giving "--j-range".
        const size_t end = usage.out.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", at + 2);
        options.insert(usage.out.substr(at, end - at));
        // Moves the search past the word just taken, so that the next find starts at its end.
        at = end - 1;
    }
    // At least 12 distinct options guards against a scan that quietly finds too few.
    EXPECT_GE(options.size(), 12u);
    // A value that is a path in a folder of the test's own: --plot writes there.
    const TempDir dir;
    for (const std::string &option : options) {
        // Every option gets a value, so even --plot writes only inside dir. The check only asks
        // that none is reported as unknown; what each option does with its value is left untested
        // here.
        const RunResult r = runKova({"kova", option + "=" + dir.path() + "/x", "-err", "20"});
        EXPECT_EQ(r.out.find("unknown option"), std::string::npos) << option << ": " << r.out;
        // groff writes the manual's hyphens as \-.
        std::string written;
        // Example: "--mc" must appear in the manual as "\-\-mc".
        for (const char c : option)
            written += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(manual.find(written), std::string::npos) << option << " is not in kova.1";
    }
}

// The single-dash and triple-dash forms keep the classic text and status 1, whereas --help accepts
// no "=" value.
const RunCase usageCases[] = {
    {"ClassicHelpKeepsItsText", {"kova", "-help"}, help, "", 1},
    {"ClassicHelpAfterExtraDashes", {"kova", "---help"}, help, "", 1},
    {"LongHelpTakesNoValue", {"kova", "--help=all"}, "kova: --help takes no value\n", "", 1},
};
INSTANTIATE_TEST_SUITE_P(Usage, CliRun, testing::ValuesIn(usageCases), caseName);

// The refusal text for a long option kova does not know.
std::string unknown(const std::string &word)
{
    return "kova: unknown option " + word + " (see kova --help)\n";
}

// Unknown and misplaced long options stop the run; one with no effect gets
// a warning.
const RunCase longOptionCases[] = {
    {"MistypedSeed", {"kova", "-err", "20", "--sed", "1"}, unknown("--sed"), "", 1},
    {"MistypedTsv", {"kova", "-tab", "{dir}/one.tab", "--tvs"}, unknown("--tvs"), "", 1},
    {"Verbose", {"kova", "-tab", "{dir}/one.tab", "--verbose"}, unknown("--verbose"), "", 1},
    {"UnknownBeforeTsv", {"kova", "--verbose", "--tsv"}, "", unknown("--verbose"), 1},
    {"PlotBeforeTsv",
     {"kova", "-tab", "{dir}/one.tab", "--plot", "--tsv"},
     "",
     "kova: --plot takes the name of the SVG file to write, not the option \"--tsv\"\n",
     1},
    {"SeedBeforeTsv",
     {"kova", "-err", "20", "--seed", "--tsv"},
     "",
     "kova: --seed takes a whole number from 0 to 4294967295, not the option \"--tsv\"\n",
     1},
    {"PlotBeforeNoise",
     {"kova", "-tab", "{dir}/one.tab", "--plot", "-noise", "45000"},
     "kova: --plot takes the name of the SVG file to write, not the option \"-noise\"\n",
     "",
     1},
    {"SeedGivenTwice",
     {"kova", "-err", "20", "--seed", "1", "--seed", "2"},
     "kova: --seed is given twice, as \"1\" and as \"2\"\n",
     "",
     1},
    {"SeedRepeated", {"kova", "-err", "20", "--seed", "1", "--seed=1"}, seed1Summary, "", 0},
    {"PlotGivenTwice",
     {"kova", "-tab", "{dir}/one.tab", "--plot", "{dir}/a.svg", "--plot", "{dir}/b.svg"},
     "kova: --plot is given twice, as \"{dir}/a.svg\" and as \"{dir}/b.svg\"\n",
     "",
     1},
    {"MonteCarloWithErr",
     {"kova", "-err", "20", "--seed", "1", "--mc"},
     "Warning: --mc has no effect with -err\n" + seed1Summary,
     "",
     0},
    {"SeedWithoutMonteCarlo",
     {"kova", "-tab", "{dir}/one.tab", "-noise", "5000", "--seed", "1"},
     "Warning: --seed has no effect without --mc or -err\n" + oneReport,
     "",
     0},
    {"SeedWarningOnStandardErrorWithTsv",
     {"kova", "-tab", "{dir}/one.tab", "-noise", "5000", "--seed", "1", "--tsv"},
     oneTsv,
     "Warning: --seed has no effect without --mc or -err\n" + referenceNote,
     0},
    {"ClassicWordsAfterExtraDashes",
     {"kova", "--tab", "{dir}/one.tab", "--noise", "5000"},
     oneReport,
     "",
     0},
};
// Any --tsv on the line, even after the mistake, moves the refusal to standard error. Repeating an
// option with the same value is accepted, while a different value is refused, and --seed without
// --mc only draws a warning.
INSTANTIATE_TEST_SUITE_P(LongOptions, CliRun, testing::ValuesIn(longOptionCases), caseName);

// A table run that fits nothing says so on standard error; standard output
// and the status are the classic ones.
const RunCase nothingFittedCases[] = {
    {"NoPeakLines", {"kova", "-tab", "{dir}/none.tab", "-noise", "5000"}, "", nothingFitted, 0},
    {"OnlyAShortLine",
     {"kova", "-tab", "{dir}/short.tab", "-noise", "5000"},
     "Warning: line 2: has only 3 of 36 fields, line not fitted\n",
     nothingFitted,
     0},
    {"AsTsv",
     {"kova", "-tab", "{dir}/short.tab", "-noise", "5000", "--tsv"},
     "assignment\tline\tindex\theight\tsnr\trms\tA\tJ\trefit\tchi2\n",
     "Warning: line 2: has only 3 of 36 fields, line not fitted\n" + nothingFitted,
     0},
    {"EmptyStandardInput", {"kova", "-tab", "-", "-noise", "5000"}, "", nothingFitted, 0},
    {"MoreDelaysThanTheTableHas",
     {"kova", "-tab", "{dir}/one.tab", "-noise", "5000", "--delays",
      "0.00193,0.00373,0.00722,0.0108"},
     "Warning: line 1: has only 36 of 37 fields, line not fitted\n",
     nothingFitted,
     0},
};
// Each case exits 0 with the note on standard error. An extra delay makes one.tab short by one
// field, 36 of 37.
INSTANTIATE_TEST_SUITE_P(NothingFitted, CliRun, testing::ValuesIn(nothingFittedCases), caseName);

// --delays LIST: 3 to 64 delays, each wholly a number, finite and above 0.
const RunCase delaysCases[] = {
    {"FourDelays",
     {"kova", "-tab", "{dir}/four.tab", "-noise", "5000", "--delays",
      "0.00193,0.00373,0.00722,0.0108"},
     "Assignment:    1  RMS:    0.001  S/N:   20.00 A:     0.987 J:   290.090\n",
     "",
     0},
    {"SixIntensitiesAfterTheClassicColumns",
     {"kova", "-tab", "{dir}/six.tab", "-noise", "5000", "--delays", sixDelays},
     "Assignment:    1  RMS:    0.000  S/N:   20.00 A:     1.000 J:   290.000\n",
     "",
     0},
    {"SixIntensityColumns",
     {"kova", "-tab", "{dir}/six.ser", "-noise", "5000", "--delays", sixDelays},
     "Assignment: W69   RMS:    0.000  S/N:   20.00 A:     1.000 J:   290.000\n",
     "",
     0},
    // The intensities of a classic table are the fields after its 33
    // columns, also when VARS names them.
    {"IntensitiesNamedOnTheVarsLine",
     {"kova", "-tab", "{dir}/named.tab", "-noise", "5000"},
     "Assignment:    1  RMS:    0.001  S/N:   20.00 A:     0.987 J:   290.111\n",
     "",
     0},
    {"FourNamedIntensitiesFourDelays",
     {"kova", "-tab", "{dir}/named4.tab", "-noise", "5000", "--delays",
      "0.00193,0.00373,0.00722,0.0108"},
     "Assignment:    1  RMS:    0.001  S/N:   20.00 A:     0.987 J:   290.090\n",
     "",
     0},
    {"FourNamedIntensitiesThreeDelays",
     {"kova", "-tab", "{dir}/named4.tab", "-noise", "5000"},
     "Error: {dir}/named4.tab has 4 intensity columns (I0 to I3) and 3 delays; give 4 delays, "
     "one per column, with --delays\n",
     "",
     1},
    {"SixColumnsThreeDelays",
     {"kova", "-tab", "{dir}/six.ser", "-noise", "5000"},
     "Error: {dir}/six.ser has 6 intensity columns (Z_A0 to Z_A5) and 3 delays; give 6 delays, "
     "one per column, with --delays\n",
     "",
     1},
    {"ThreeIntensitiesSixDelays",
     {"kova", "-tab", "{dir}/one.tab", "-noise", "5000", "--delays", sixDelays},
     "Warning: line 1: has only 36 of 39 fields, line not fitted\n",
     "Note: no assigned peak line was fitted\n",
     0},
    {"TooFew",
     {"kova", "-err", "20", "--delays", "0.00193,0.00373"},
     "kova: --delays takes 3 to 64 delays; \"0.00193,0.00373\" has 2\n",
     "",
     1},
    {"HalfReadDelay",
     {"kova", "-err", "20", "--delays", "1.93ms,3.73ms,7.22ms"},
     "kova: --delays takes numbers, not \"1.93ms\"\n",
     "",
     1},
    {"ZeroDelay",
     {"kova", "-err", "20", "--delays=0,0.00373,0.00722"},
     "kova: --delays: delays must be finite and above 0, not \"0\"\n",
     "",
     1},
    {"ValueMissing",
     {"kova", "--delays"},
     "kova: --delays takes 3 to 64 delays in seconds, "
     "comma-separated\n",
     "",
     1},
    {"GivenWithTau",
     {"kova", "-err", "20", "--delays", "0.002,0.004,0.008", "-tau", "0.002", "0.004", "0.008"},
     "kova: --delays replaces -tau; give one of them\n",
     "",
     1},
    {"MessageOnStandardErrorWithTsv",
     {"kova", "--delays", "0.002,0.004", "--tsv"},
     "",
     "kova: --delays takes 3 to 64 delays; \"0.002,0.004\" has 2\n",
     1},
};
// Three to 64 delays. The number of intensities in the table must equal the number of delays, and
// --delays cannot be combined with -tau.
INSTANTIATE_TEST_SUITE_P(Delays, CliRun, testing::ValuesIn(delaysCases), caseName);

// --j-range LO,HI: the window of the global J search, also at three delays;
// --intensities KIND: how the table's intensities were made.
const std::string jRangeTakes =
    "kova: --j-range takes two numbers LO,HI in Hz with 0 <= LO < HI, not ";
// The window accepts numbers joined by "=", but it must have LO below HI, LO at least 0 and both
// finite, written as plain numbers without units. --intensities and --reference-noise are checked
// when the command line is read.
const RunCase searchCases[] = {
    {"ThreeDelaysSearchTheWindowGiven",
     {"kova", "-tab", "{dir}/one.tab", "-noise", "5000", "--j-range", "100,500"},
     "Assignment:    1  RMS:    0.001  S/N:   20.00 A:     0.987 J:   290.110\n",
     "",
     0},
    {"WindowJoinedByEquals",
     {"kova", "-tab", "{dir}/one.tab", "-noise", "5000", "--j-range=0,1000"},
     "Assignment:    1  RMS:    0.001  S/N:   20.00 A:     0.987 J:   290.110\n",
     "",
     0},
    {"WindowUpsideDown",
     {"kova", "-err", "20", "--j-range", "300,100"},
     jRangeTakes + "\"300,100\"\n",
     "",
     1},
    {"WindowEmpty",
     {"kova", "-err", "20", "--j-range", "300,300"},
     jRangeTakes + "\"300,300\"\n",
     "",
     1},
    {"WindowBelowZero",
     {"kova", "-err", "20", "--j-range", "-1,500"},
     jRangeTakes + "\"-1,500\"\n",
     "",
     1},
    {"WindowOfOneNumber",
     {"kova", "-err", "20", "--j-range", "500"},
     jRangeTakes + "\"500\"\n",
     "",
     1},
    {"WindowOfThreeNumbers",
     {"kova", "-err", "20", "--j-range", "1,2,3"},
     jRangeTakes + "\"1,2,3\"\n",
     "",
     1},
    {"WindowNotFinite",
     {"kova", "-err", "20", "--j-range", "100,inf"},
     jRangeTakes + "\"100,inf\"\n",
     "",
     1},
    {"WindowInMilliseconds",
     {"kova", "-err", "20", "--j-range", "100Hz,500Hz"},
     jRangeTakes + "\"100Hz,500Hz\"\n",
     "",
     1},
    {"WindowGivenTwice",
     {"kova", "-err", "20", "--j-range", "100,500", "--j-range=100,600"},
     "kova: --j-range is given twice, as \"100,500\" and as \"100,600\"\n",
     "",
     1},
    {"KindNamed",
     {"kova", "-tab", "{dir}/one.tab", "-noise", "5000", "--intensities", "reference-ratios",
      "--tsv"},
     oneTsv,
     "Note: the intensities are taken as ratios to a reference spectrum (--intensities); their "
     "noise as -noise / HEIGHT at every ratio (1 / S/N), with the reference's own noise shared "
     "by all\n",
     0},
    {"KindUnknown",
     {"kova", "-tab", "{dir}/one.tab", "-noise", "5000", "--intensities", "first"},
     "kova: --intensities takes first-ratios, reference-ratios or height-units, not \"first\"\n",
     "",
     1},
    {"ReferenceNoiseNegative",
     {"kova", "-tab", "{dir}/one.tab", "-noise", "5000", "--reference-noise", "-1"},
     "kova: --reference-noise takes a number F >= 0, the reference's noise as a multiple of "
     "-noise, not \"-1\"\n",
     "",
     1},
    {"ReferenceNoiseTakenAsExact",
     {"kova", "-tab", "{dir}/one.tab", "-noise", "5000", "--reference-noise", "0"},
     oneReport,
     "",
     0},
};
// 100,500 and 0,1000 both land on J 290.110, against 290.111 without the search.
INSTANTIATE_TEST_SUITE_P(Search, CliRun, testing::ValuesIn(searchCases), caseName);

// A negative peak is reported with its sign in A and J above 0 (the classic
// fit ends at (30000, -300), the same curve); every other digit is the
// classic fit's.
const RunCase signCases[] = {
    {"NegativePeakKeepsItsSignInA",
     {"kova", "-tab", "{dir}/negative.tab", "-noise", "1500"},
     "Assignment:    1  RMS:    0.012  S/N:  -20.00 A: -30000.020 J:   300.000\n",
     "",
     0},
    {"NegativePeakOfTheSearch",
     {"kova", "-tab", "{dir}/negative.tab", "-noise", "1500", "--j-range", "50,700"},
     "Assignment:    1  RMS:    0.154  S/N:  -20.00 A: -30000.043 J:   300.000\n",
     "",
     0},
};
// Example: HEIGHT -3e4 / 1500 gives an S/N of -20.00. Only the signs of A and J are reported
// differently from the classic fit.
INSTANTIATE_TEST_SUITE_P(Signs, CliRun, testing::ValuesIn(signCases), caseName);

// Peaks whose intensities are all 0 or all the same have no signal: named on
// standard error and not fitted, with or without --mc.
const RunCase signalCases[] = {
    {"PeaksWithoutSignalAreNamed",
     {"kova", "-tab", "{dir}/flat.tab", "-noise", "1500"},
     "Assignment:    1  RMS:    0.012  S/N:  -20.00 A: -30000.020 J:   300.000\n",
     "Note: 2 peak lines have no signal (every intensity the same, or 0) and were not fitted: "
     "line 2 (7), line 3 (8)\n",
     0},
};
INSTANTIATE_TEST_SUITE_P(Signal, CliRun, testing::ValuesIn(signalCases), caseName);
// Warning for a word that looks like an option but is none, naming the option it probably meant.
// The run continues.
std::string stray(const std::string &word, const std::string &meant)
{
    // Example: stray("-n", "-noise") gives "kova: warning: \"-n\" is not an option (did you mean
    // -noise?)\n".
    return "kova: warning: \"" + word + "\" is not an option (did you mean " + meant + "?)\n";
}

// A missing noise and -noise 0 both leave the noise at 0, so HEIGHT / 0 gives inf.
const std::string noNoise = "kova: warning: -noise is missing or 0: the S/N column is HEIGHT / 0 "
                            "(inf or nan), not a signal-to-noise ratio\n";
// Example: 1e5 / 0 prints inf in the S/N column, while A and J are the same as in oneReport.
const std::string infReport =
    "Assignment:    1  RMS:    0.001  S/N:     inf A:     0.987 J:   290.111\n";
// The shared middle of the delay refusals; the option name comes before it and the offending word
// after it.
const std::string notFinite = ": delays must be finite and above 0, not ";

// Mistakes that would give a report that looks fine: refused with one
// line and status 1, or named on standard error beside the classic report.
const RunCase mistakeCases[] = {
    {"TauZero",
     {"kova", "-tab", "{dir}/one.tab", "-noise", "5000", "-tau", "0", "0", "0"},
     "kova: -tau" + notFinite + "\"0\"\n",
     "",
     1},
    {"TauNotANumber",
     {"kova", "-tab", "{dir}/one.tab", "-noise", "5000", "-tau", "nan", "0.00373", "0.00722"},
     "kova: -tau" + notFinite + "\"nan\"\n",
     "",
     1},
    {"TauRefusedBeforeTheTableIsOpened",
     {"kova", "-tab", missing, "-tau", "-1", "inf", "2"},
     "kova: -tau" + notFinite + "\"-1\"\n",
     "",
     1},
    {"TauRefusalOnStandardErrorWithTsv",
     {"kova", "-tab", "{dir}/one.tab", "-tau", "0.002", "inf", "--tsv"},
     "",
     "kova: -tau" + notFinite + "\"inf\"\n",
     1},
    {"TauWithFiveDelays",
     {"kova", "-tab", "{dir}/one.tab", "-noise", "5000", "-tau", "0.001", "0.002", "0.003", "0.004",
      "0.005"},
     "kova: -tau takes 3 delays, not 5; give them all with --delays "
     "0.001,0.002,0.003,0.004,0.005\n",
     "",
     1},
    {"TauWithSixDelaysTheListWhole",
     {"kova", "-tab", "{dir}/six.tab", "-noise", "5000", "-tau", "0.00193", "0.00373", "0.00553",
      "0.00722", "0.00901", " 0.0108 "},
     "kova: -tau takes 3 delays, not 6; give them all with --delays " + sixDelays + "\n",
     "",
     1},
    {"DelaysAllTheSame",
     {"kova", "-err", "20", "--delays", "0.001,0.001,0.001"},
     "kova: --delays 0.001,0.001,0.001: 1 distinct delay; A and J need at least 3\n",
     "",
     1},
    {"DelaysTwoDistinct",
     {"kova", "-err", "20", "--delays", "1e-30,1e-30,1e-29"},
     "kova: --delays 1e-30,1e-30,1e-29: 2 distinct delays; A and J need at least 3\n",
     "",
     1},
    {"TauSpanningMoreThanTenThousand",
     {"kova", "-err", "20", "-tau", "0.00001", "0.002", "0.2"},
     "kova: -tau 1e-05 0.002 0.2: the longest delay is 2e+04 times the shortest; one series "
     "spans at most 10^4\n",
     "",
     1},
    {"FitThatIsNotFinite",
     {"kova", "-tab", "{dir}/huge.tab", "-noise", "5000", "--mc", "--seed", "1"},
     "Warning: line 1: the fit is not finite (RMS inf, A 1.375, J 325), line not fitted\n",
     nothingFitted,
     0},
    {"PlotInAMissingDirectoryStopsBeforeTheFits",
     {"kova", "-tab", "{dir}/one.tab", "-noise", "5000", "--mc", "--seed", "1", "--plot",
      "{dir}/no/such.svg"},
     "kova: cannot write {dir}/no/such.svg: No such file or directory\n",
     "",
     1},
    {"PlotOverTheTableStopsBeforeTheFits",
     {"kova", "-tab", "{dir}/one.tab", "-noise", "5000", "--plot", "{dir}/one.tab", "--tsv"},
     "",
     "kova: refusing to write {dir}/one.tab: it is the input table\n",
     1},
    {"HistogramIntoADirectory",
     {"kova", "-err", "20", "--seed", "1", "--plot", "{dir}"},
     "kova: cannot write {dir}: Is a directory\n",
     "",
     1},
    {"MistypedNoise",
     {"kova", "-tab", "{dir}/one.tab", "-nosie", "5000"},
     infReport,
     stray("-nosie", "-noise") + noNoise,
     0},
    {"NoiseCutShort",
     {"kova", "-tab", "{dir}/one.tab", "-n", "5000"},
     infReport,
     stray("-n", "-noise") + noNoise,
     0},
    {"NoiseJoinedByEquals",
     {"kova", "-tab", "{dir}/one.tab", "-noise=5000"},
     "kova: -noise=5000: an option and its value are separate words: -noise 5000\n",
     "",
     1},
    {"MonteCarloWithOneDash",
     {"kova", "-tab", "{dir}/one.tab", "-noise", "5000", "-mc"},
     oneReport,
     stray("-mc", "--mc"),
     0},
    // The fourth intensity then has no delay: the table is refused.
    {"DelaysWithOneDash",
     {"kova", "-tab", "{dir}/four.tab", "-noise", "5000", "-delays",
      "0.00193,0.00373,0.00722,0.0108"},
     "Error: {dir}/four.tab has 4 intensities after its 33 columns on line 1 and 3 delays; give 4 "
     "delays, one per intensity, with --delays\n",
     stray("-delays", "--delays"),
     1},
    {"UpperCaseNotAnOption",
     {"kova", "-TAB", missing},
     openError(""),
     stray("-TAB", "-tab") + "kova: no table was named (-tab FILE)\n",
     1},
    {"ErrValueJoinedByEquals",
     {"kova", "-err=20"},
     "kova: -err=20: an option and its value are separate words: -err 20\n",
     "",
     1},
    {"NoNoise", {"kova", "-tab", "{dir}/one.tab"}, infReport, noNoise, 0},
    {"ZeroNoise", {"kova", "-tab", "{dir}/one.tab", "-noise", "0"}, infReport, noNoise, 0},
    {"NegativeNoise",
     {"kova", "-tab", "{dir}/one.tab", "-noise", "-5000"},
     "Assignment:    1  RMS:    0.001  S/N:  -20.00 A:     0.987 J:   290.111\n",
     "kova: warning: -noise -5000 is negative: the S/N column is HEIGHT / -5000, the "
     "signal-to-noise ratio with its sign turned\n",
     0},
    {"RatioBelowOne",
     {"kova", "-err", "0.5", "--seed", "1"},
     "S/N:    0.50    ERR_A:    3.473    ERR_J:  173.798\n",
     "kova: warning: -err 0.5: an S/N below 1 in size is noise larger than the signal; the "
     "errors show the noise, not a precision of A and J\n",
     0},
    // A peak under the noise has no precision for --mc to tell: its nan is
    // explained beside the report, on stderr beside a TSV report.
    {"PeakRatioBelowOne",
     {"kova", "-tab", "{dir}/one.tab", "-noise", "200000", "--mc", "--seed", "1"},
     "Warning: assignment 1: S/N 0.50 is below 1 in size: the noise is larger than the signal, "
     "so ERR_A, ERR_J and ALIAS are nan\n"
     "Assignment:    1  RMS:    0.001  S/N:    0.50 A:     0.987 J:   290.111  ERR_A:      nan  "
     "ERR_J:      nan  ALIAS:   nan%\n",
     referenceNote,
     0},
    {"PeakRatioBelowOneNegativeInTsv",
     {"kova", "-tab", "{dir}/one.tab", "-noise", "-200000", "--mc", "--seed", "1", "--tsv"},
     "assignment\tline\tindex\theight\tsnr\trms\tA\tJ\trefit\terr_A\terr_J\talias\tchi2\n"
     "1\t1\t1\t100000\t-0.5\t0.00119827152\t0.987269998\t290.11145\t0\tnan\tnan\tnan\t"
     "1.07689107e-06\n",
     "kova: warning: -noise -200000 is negative: the S/N column is HEIGHT / -200000, the "
     "signal-to-noise ratio with its sign turned\n"
     "Warning: assignment 1: S/N -0.50 is below 1 in size: the noise is larger than the signal, "
     "so ERR_A, ERR_J and ALIAS are nan\n",
     0},
};
// A refusal exits 1 before any fit is made. A warning is printed beside the classic output and
// exits 0, except for DelaysWithOneDash, whose stray warning is followed by the table refusal.
INSTANTIATE_TEST_SUITE_P(Mistakes, CliRun, testing::ValuesIn(mistakeCases), caseName);

// Shared middle of the refusals for an option joined to its value.
const std::string separate = ": an option and its value are separate words: ";

// Command lines and tables that were misread without a word: each now runs
// as meant and says how it read the line, or stops with the reason.
const RunCase misreadCases[] = {
    {"TauJoinedToItsFirstDelay",
     {"kova", "-err", "20", "-tau0.0029", "0.0053", "0.0091"},
     "kova: -tau0.0029" + separate + "-tau 0.0029 0.0053 0.0091\n",
     "",
     1},
    {"TauJoinedToAList",
     {"kova", "-err", "20", "-tau0.001,0.002,0.004"},
     "kova: -tau0.001,0.002,0.004" + separate + "-tau 0.001 0.002 0.004\n",
     "",
     1},
    {"NoiseJoined",
     {"kova", "-tab", "{dir}/one.tab", "-noise45000"},
     "kova: -noise45000" + separate + "-noise 45000\n",
     "",
     1},
    {"RatioJoined", {"kova", "-err10"}, "kova: -err10" + separate + "-err 10\n", "", 1},
    {"TableJoinedByEquals",
     {"kova", "-tab={dir}/one.tab", "-noise", "5000"},
     "kova: -tab={dir}/one.tab" + separate + "-tab {dir}/one.tab\n",
     "",
     1},
    {"JoinedRefusalOnStandardErrorWithTsv",
     {"kova", "--tsv", "-noise45000"},
     "",
     "kova: -noise45000" + separate + "-noise 45000\n",
     1},
    {"NoiseSplitByABlank",
     {"kova", "-tab", "{dir}/one.tab", "-noise", "45", "000"},
     "kova: -noise takes a number, not \"45 000\"\n",
     "",
     1},
    {"OptionWordWithALongerNameStaysAnOption",
     {"kova", "-tab", "{dir}/one.tab", "-noiseLevel", "5000"},
     oneReport,
     "",
     0},
    {"NoiseGivenTwice",
     {"kova", "-tab", "{dir}/one.tab", "-noise", "5000", "-noise", "4500"},
     oneReport,
     "kova: warning: -noise is given twice, as \"5000\" and as \"4500\"; the first, \"5000\", "
     "is used\n",
     0},
    {"FirstTableWins",
     {"kova", "-tab", missing, "-tab", "other.tab"},
     openError(missing),
     "kova: warning: -tab is given twice, as \"" + missing +
         "\" and as \"other.tab\"; the "
         "first, \"" +
         missing + "\", is used\nkova: cannot open " + missing + ": No such file or directory\n",
     1},
    {"RatioGivenTwice",
     {"kova", "-err", "20", "-err", "10", "--seed", "1"},
     seed1Summary,
     "kova: warning: -err is given twice, as \"20\" and as \"10\"; the first, \"20\", is "
     "used\n",
     0},
    {"SameValueTwiceIsNoRepeat",
     {"kova", "-err", "20", "-err", "20", "--seed", "1"},
     seed1Summary,
     "",
     0},
    {"TableNamedLikeTheOptionIsNoRepeat",
     {"kova", "-tab", "-tab", "-noise", "5"},
     openError("-tab"),
     "kova: cannot open -tab: No such file or directory\n",
     1},
    {"TableAndKindIgnoredByTheSimulation",
     {"kova", "-err", "20", "--seed", "1", "-tab", "{dir}/one.tab", "--intensities",
      "first-ratios"},
     seed1Summary,
     "kova: warning: --intensities has no effect with -err\n"
     "kova: warning: -tab has no effect with -err\n",
     0},
    {"ScanNamesTheDesignItDidNotUse",
     {"kova", "-err", "10", "--j-scan", "100,120", "-design", "6", "--seed", "1"},
     "J:   100.00    ERR_A:    0.076    ERR_J:    6.489    ALIAS:   0.0%\n"
     "J:   110.00    ERR_A:    0.078    ERR_J:    5.643    ALIAS:   0.0%\n"
     "J:   120.00    ERR_A:    0.082    ERR_J:    4.890    ALIAS:   0.0%\n",
     stray("-design", "--design"),
     0},
    {"TableInUtf16",
     {"kova", "-tab", "{dir}/utf16.tab", "-noise", "5000"},
     "Error: {dir}/utf16.tab cannot be read: it is UTF-16 (or UTF-32) text, by its byte-order "
     "mark; kova reads ASCII or UTF-8: save the table as such\n",
     "",
     1},
    {"TableInUtf16WithoutItsMark",
     {"kova", "-tab", "{dir}/utf16le.tab", "-noise", "5000"},
     "Error: {dir}/utf16le.tab cannot be read: line 1 holds zero bytes, as UTF-16 or UTF-32 text "
     "or binary data do; kova reads ASCII or UTF-8: save the table as such\n",
     "",
     1},
    {"TextThatIsNoTable",
     {"kova", "-tab", "{dir}/text.tab", "-noise", "5000"},
     "Error: {dir}/text.tab holds no peak table: none of its 2 lines is a header line (REMARK, "
     "DATA, VARS, FORMAT) or a peak line; the first reads \"Assignment w1 w2 w3\"\n",
     "",
     1},
    {"FourthIntensityWithoutItsDelay",
     {"kova", "-tab", "{dir}/four.tab", "-noise", "5000"},
     "Error: {dir}/four.tab has 4 intensities after its 33 columns on line 1 and 3 delays; give 4 "
     "delays, one per intensity, with --delays\n",
     "",
     1},
    {"HeightThatIsNotFinite",
     {"kova", "-tab", "{dir}/inf.tab", "-noise", "5000", "--mc", "--seed", "1"},
     "Assignment:    1  RMS:    0.001  S/N:     inf A:     0.987 J:   290.111  ERR_A:      nan  "
     "ERR_J:      nan  ALIAS:   nan%\n",
     referenceNote +
         "Warning: assignment 1: S/N inf is not a finite number (its HEIGHT is inf), so ERR_A, "
         "ERR_J and ALIAS are nan\n",
     0},
    {"RatioJustBelowOneIsNotShownAsOne",
     {"kova", "-tab", "{dir}/one.tab", "-noise", "100002", "--mc", "--seed", "1"},
     "Warning: assignment 1: S/N 0.99998 is below 1 in size: the noise is larger than the signal, "
     "so ERR_A, ERR_J and ALIAS are nan\n"
     "Assignment:    1  RMS:    0.001  S/N:    1.00 A:     0.987 J:   290.111  ERR_A:      nan  "
     "ERR_J:      nan  ALIAS:   nan%\n",
     referenceNote,
     0},
    {"FitAtTheEdgeOfTheWindow",
     {"kova", "-tab", "{dir}/j130.tab", "-noise", "5000", "--j-range", "150,400"},
     "Assignment:    1  RMS:    0.000  S/N:   20.00 A:     1.000 J:   129.999\n",
     "Note: 1 of 1 fits end at the edge of the J window (150 to 400 Hz, --j-range), where their "
     "best J may lie outside it: 1\n",
     0},
    {"SpanJustAboveTheLimitIsNotShownAsTheLimit",
     {"kova", "-err", "20", "--delays", "0.0001,0.0002,1.0001"},
     "kova: --delays 0.0001,0.0002,1.0001: the longest delay is 10001 times the shortest; one "
     "series spans at most 10^4\n",
     "",
     1},
    {"WindowThatLeavesOutTheJ",
     {"kova", "-tab", "{dir}/j420.tab", "-noise", "5000", "--j-range", "100,250"},
     "Assignment:    1  RMS:    0.584  S/N:   20.00 A:    -0.398 J:   113.262\n",
     "Note: 1 of 1 fits do not match the noise (chi2 probability below 0.001): 1\n"
     "Warning: more than a fifth of the fits do not match the noise; check the delays (their "
     "order, and seconds), the -noise level, that the intensities are the table's right columns, "
     "and that --j-range 100,250 holds every J\n",
     0},
};
// An option word joined to its value is refused, naming the separate words it should have been. A
// longer word that starts with an option's name, such as -noiseLevel, still counts as that option,
// and a repeated -noise keeps its first value.
INSTANTIATE_TEST_SUITE_P(Misreads, CliRun, testing::ValuesIn(misreadCases), caseName);

// Correct runs near the mistakes stay quiet: nothing on standard error.
const RunCase quietCases[] = {
    {"TauWrittenOut",
     {"kova", "-tab", "{dir}/one.tab", "-noise", "5000", "-tau", "0.00193", "0.00373", "0.00722"},
     oneReport,
     "",
     0},
    {"RepeatedDelays",
     {"kova", "-err", "20", "--seed", "1", "--delays", "0.00193,0.00193,0.00373,0.00722"},
     "S/N:   20.00    ERR_A:    0.035    ERR_J:    2.409\n",
     "",
     0},
    {"NegativeRatio",
     {"kova", "-err", "-5", "--seed", "1"},
     "S/N:   -5.00    ERR_A:    0.195    ERR_J:   19.433\n",
     "",
     0},
    {"InfiniteRatio",
     {"kova", "-err", "inf", "--seed", "1"},
     "S/N:     inf    ERR_A:    0.000    ERR_J:    0.001\n",
     "",
     0},
    {"ProgramNamedKovaErrWithANegativeRatio",
     {"kova-err", "-5", "--seed", "1"},
     "S/N:   -5.00    ERR_A:    0.195    ERR_J:   19.433\n",
     "",
     0},
    {"WrittenPlot",
     {"kova", "-tab", "{dir}/one.tab", "-noise", "5000", "--plot", "/dev/null"},
     oneReport,
     referenceNote,
     0},
};
// These runs sit next to mistakes and must produce no warning. Only a written plot adds
// referenceNote.
INSTANTIATE_TEST_SUITE_P(Quiet, CliRun, testing::ValuesIn(quietCases), caseName);

// The examples' runs, as the README gives them, gain nothing on standard
// error from the checks of mistakes: where the noise enters the output, the
// note of the intensities' kind is all they say.
TEST(CliQuiet, ExampleRunsSayNothingOnStandardError)
{
    // The example tables are read from the source tree rather than from the fixtures.
    const std::string tab = KOVA_SOURCE_DIR "/examples/cbcaconh-j.tab";
    const std::string ser = KOVA_SOURCE_DIR "/examples/cbcaconh-j-labels.ser";
    const std::vector<std::vector<std::string>> runs = {
        {"kova", "-tab", ser, "-noise", "45000"},
        {"kova", "-tab", tab, "-noise", "45000", "--mc", "--seed", "1"},
        {"kova", "-tab", ser, "-noise", "45000", "-tau", "0.00193", "0.00373", "0.00722"},
        {"kova", "-table", tab, "--noise", "45000", "--plot", "/dev/null"},
        {"kova", "-err", "10", "--seed", "1", "--delays",
         "0.00193,0.002988,0.004046,0.005104,0.006162,0.00722"},
    };
    for (const auto &run : runs) {
        const RunResult r = runKova(run);
        // The reference note is expected only when --mc or --plot is present and the run is not an
        // -err simulation.
        const bool noiseShows = std::find_if(run.begin(), run.end(),
                                             [](const std::string &w) {
                                                 return w == "--mc" || w == "--plot";
                                             }) != run.end() &&
                                run[1] != "-err";
        // run[2] is the table path, or "10" for the -err run, and tells the failing run apart.
        EXPECT_EQ(r.err, noiseShows ? referenceNote : "") << run[2];
        EXPECT_EQ(r.status, 0) << run[2];
        // Every example must print something.
        EXPECT_NE(r.out, "");
    }
}

TEST(CliDelays, ThreeDelaysAreTheSameRunAsTau)
{
    // The example table, read under both spellings of the delays.
    const std::string example = KOVA_SOURCE_DIR "/examples/cbcaconh-j.tab";
    const std::string list = "0.00193,0.00373,0.00722";
    // Each pair puts -tau delays next to the same three delays given as --delays, with a table,
    // with a simulation and with --tsv.
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> runs = {
        {{"kova", "-tab", example, "-noise", "45000", "-tau", "0.00193", "0.00373", "0.00722"},
         {"kova", "-tab", example, "-noise", "45000", "--delays", list}},
        {{"kova", "-err", "20", "--seed", "1", "--j-range", "50,700", "-tau", "0.00193", "0.00373",
          "0.00722"},
         {"kova", "-err", "20", "--seed", "1", "--j-range", "50,700", "--delays", list}},
        {{"kova", "-tab", example, "-noise", "45000", "-tau", "0.002", "0.004", "0.0075", "--tsv"},
         {"kova", "-tab", example, "-noise", "45000", "--delays=0.002,0.004,0.0075", "--tsv"}},
    };
    for (const auto &run : runs) {
        const RunResult tau = runKova(run.first), delays = runKova(run.second);
        EXPECT_EQ(tau.status, 0);
        EXPECT_NE(tau.out, "");
        // back() is the last word of the --delays run, shown only when a check fails.
        EXPECT_EQ(delays.out, tau.out) << run.second.back();
        EXPECT_EQ(delays.err, tau.err);
        EXPECT_EQ(delays.status, tau.status);
    }
}

// Example: 60 'n' plus ".tab" is 64 characters of name alone. A table with nothing to fit still
// exits 0 with empty standard output.
TEST(CliOutput, FileNameLongerThan39CharactersIsOpened)
{
    TempDir dir;
    const std::string name = std::string(60, 'n') + ".tab";
    // write returns the full path of the new file, which the run then uses as its table.
    const std::string path = dir.write(name, "REMARK nothing to fit\n");
    ASSERT_GT(path.size(), 39u);
    const RunResult r = runKova({"kova", "-tab", path, "-noise", "5"});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 0);
}

TEST(CliOutput, WriteErrorOnStandardOutputGivesStatus1)
{
    TempDir dir;
    const std::string table = dir.write(
        "t.tab", "    1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 +1.0e+05 1 1 1 1 1 "
                 "1 1 0.5 0.8 0.9\n");
    const std::vector<std::string> argv = {"kova", "-tab", table, "-noise", "10"};
    // Proves that the run succeeds with normal standard output, so the status 1 below can only
    // come from the failed write.
    ASSERT_EQ(runKova(argv).status, 0) << "the run itself succeeds";

    // Writes to /dev/full fail with ENOSPC on Linux.
    const RunResult full = runKova(argv, "/dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find("write error"), std::string::npos) << full.err;
}

// A missing table and one that cannot be reached are told apart on
// standard error (a missing one: see the table of cases above).
TEST(CliOutput, OpenFailureGivesItsReason)
{
    TempDir dir;
    // The path treats a regular file as a directory, so opening it fails with ENOTDIR instead of
    // ENOENT.
    const std::string table = dir.write("t.tab", "REMARK\n") + "/peaks.tab";
    const RunResult r = runKova({"kova", "-tab", table, "-noise", "5"});
    EXPECT_EQ(r.out, "Error opening input file " + table + " ...\n");
    EXPECT_EQ(r.err, "kova: cannot open " + table + ": Not a directory\n");
    EXPECT_EQ(r.status, 1);
}

// Warnings that could not be written: the run did not do what it says.
TEST(CliOutput, WriteErrorOnStandardErrorGivesStatus1)
{
    TempDir dir;
    // A 3-field peak line, which draws a warning on standard error.
    const std::string table = dir.write("t.tab", "    1 2 3\n");
    const std::vector<std::string> argv = {"kova", "-tab", table, "-noise", "10", "--tsv"};
    // Run once normally, to prove that there is a warning to lose and that the status is otherwise
    // 0.
    const RunResult warned = runKova(argv);
    ASSERT_NE(warned.err, "");
    ASSERT_EQ(warned.status, 0);
    RunSetup setup;
    // Only standard error goes to /dev/full; standard output is captured as before.
    setup.stderrPath = "/dev/full";
    const RunResult lost = runKovaWith(argv, setup);
    // The TSV header still reaches standard output.
    EXPECT_EQ(lost.out, warned.out);
    EXPECT_EQ(lost.status, 1);
}

// `kova -tab -` typed at a terminal: kova says that it waits for the table.
TEST(CliOutput, TableFromATerminalGetsAHint)
{
    // Opens a pseudo-terminal pair; the slave named by ptsname becomes kova's standard input.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string terminal = ptsname(master);
    // The end of input, typed before kova reads: it finds an empty table.
    ASSERT_EQ(write(master, "\x04", 1), 1);
    RunSetup setup;
    setup.stdinPath = terminal;
    const RunResult r = runKovaWith({"kova", "-tab", "-", "-noise", "5"}, setup);
    // Closed only after the run, so the slave end stays a live terminal for the whole run.
    close(master);
    EXPECT_EQ(r.err, "kova: reading the peak table from the terminal (standard input); end it "
                     "with Ctrl-D\nNote: no assigned peak line was fitted\n");
    EXPECT_EQ(r.status, 0);
    // Not when the table comes from a file or pipe.
    EXPECT_EQ(runKova({"kova", "-tab", "-", "-noise", "5"}).err,
              "Note: no assigned peak line was fitted\n");
}

TEST(CliOutput, WriteErrorKeepsStatus1OfAStop)
{
    // -help exits 1 and writes its text into /dev/full.
    const RunResult r = runKova({"kova", "-help"}, "/dev/full");
    EXPECT_EQ(r.status, 1);
    // The write error goes to standard error and the status stays the 1 that -help already gives.
    EXPECT_EQ(r.err, "kova: write error: No space left on device\n");
}

}  // namespace

// Delays in the wrong order or ten times too long give fits that do not
// match the noise: the run says so after the report; a correct run does not.
TEST(CliTrust, WrongDelaysAreSaidToMissTheNoise)
{
    // The labelled example series, read under each set of delays below.
    const std::string ser = KOVA_SOURCE_DIR "/examples/cbcaconh-j-labels.ser";
    // Only this prefix is searched for; the rest of the warning can vary.
    const std::string warning = "Warning: more than a fifth of the fits do not match the noise";
    // An unnamed struct is enough for a table that lives only inside this test.
    const struct {
        // The three -tau delays, in the order given.
        std::vector<std::string> tau;
        // Whether the warning that fits miss the noise is expected.
        bool warned;
    } cases[] = {
        {{"0.00193", "0.00373", "0.00722"}, false},
        {{"0.00722", "0.00373", "0.00193"}, true},
        {{"0.0193", "0.0373", "0.0722"}, true},
    };
    for (const auto &c : cases) {
        // The noise level is the same as in the example runs, so only the delays change.
        std::vector<std::string> argv = {"kova", "-tab", ser, "-noise", "45000", "-tau"};
        argv.insert(argv.end(), c.tau.begin(), c.tau.end());
        const RunResult r = runKova(argv);
        EXPECT_EQ(r.status, 0);
        // c.tau[0] in the failure message tells the three delay sets apart.
        EXPECT_EQ(r.err.find(warning) != std::string::npos, c.warned) << c.tau[0] << "\n" << r.err;
        // The correct delays must also give no per-fit note, so the run stays quiet, not merely
        // free of the summary warning.
        EXPECT_EQ(r.err.find("do not match the noise") != std::string::npos, c.warned) << r.err;
    }
}
