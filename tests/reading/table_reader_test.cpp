// Tables read by their column names: seriesTab tables of every dimension,
// their header lines that stop the reading, their peak lines that are not
// fitted, residue labels, and any number of delays. Black-box runs of the
// built program, except where only the fit stage can take six delays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fit/fit_choice.h"
#include "fit/peak_fit.h"
#include "fit/read_and_fit.h"
#include "output/report.h"
#include "run_kova.h"
#include "series_table.h"

namespace {

RunResult runTable(const std::string &content, const std::vector<std::string> &options = {})
{
    TempDir dir;
    const std::string path = dir.write("peaks.ser", content);
    std::vector<std::string> argv = {"kova", "-tab", path, "-noise", "35"};
    argv.insert(argv.end(), options.begin(), options.end());
    RunResult r = runKova(argv);
    // The messages name the file; the tests show it as peaks.ser.
    for (std::string *text : {&r.out, &r.err})
        for (size_t at; (at = text->find(path)) != std::string::npos;)
            text->replace(at, path.size(), "peaks.ser");
    return r;
}

// Columns in an order of their own, no INDEX: fields 5 ASS, 6 HEIGHT and 8,
// 4, 10 the intensities Z_A0, Z_A1, Z_A2.
const std::vector<std::string> shuffled =
    namesOf("X_AXIS Y_AXIS Z_AXIS Z_A1 ASS HEIGHT VOL Z_A0 X_PPM Z_A2");

TEST(TableReader, SeriesTabTablesOfEveryDimensionAreRead)
{
    const SeriesPeak e6 = modelPeak("E6", 0.9, 280.0, 25.0), w69 = modelPeak("W69", 1.2, 190.0),
                     l61 = modelPeak("L61N-HN", 0.7, 410.0, 9.0), none = modelPeak("None", 1, 1),
                     m1a = modelPeak("M1CA", 1.1, 350.0), m1b = modelPeak("M1CB", 0.8, 240.0),
                     q2a = modelPeak("Q2CA", 1.0, 160.0, 40.0), l10 = modelPeak("L10-1", 1, 300),
                     e4 = modelPeak("E4+1", 0.95, 330.0), n12 = modelPeak("12", 1.05, 270.0),
                     n3 = modelPeak("3", 0.85, 310.0), n0 = modelPeak("0", 1.0, 300.0),
                     n10 = modelPeak("10", 0.6, 200.0), a10 = modelPeak("A10CB", 1.3, 260.0);
    const struct {
        const char *what;
        std::vector<std::string> names;
        std::vector<SeriesPeak> peaks;
        std::string report;
    } cases[] = {
        {"2D",
         withSeries(columns2d, 3),
         {w69, e6, none, l61},
         reportLine("E6", 7, e6) + reportLine("L61N-HN", 7, l61) + reportLine("W69", 7, w69)},
        {"3D",
         withSeries(columns3d, 3),
         {m1b, q2a, m1a},
         reportLine("M1CA", 4, m1a) + reportLine("M1CB", 4, m1b) + reportLine("Q2CA", 4, q2a)},
        {"4D",
         withSeries(columns4d, 3),
         {l10, e4},
         reportLine("E4+1", 5, e4) + reportLine("L10-1", 5, l10)},
        {"columns in another order, no INDEX",
         shuffled,
         {q2a, m1a},
         reportLine("M1CA", 4, m1a) + reportLine("Q2CA", 4, q2a)},
        {"whole numbers print right-aligned in four",
         withSeries(columns3d, 3),
         {n12, n0, n3},
         reportLine("3", 0, n3) + reportLine("12", 0, n12)},
        {"numbers among labels are left-aligned",
         withSeries(columns3d, 3),
         {n10, a10, m1a, n3},
         reportLine("M1CA", 5, m1a) + reportLine("3", 5, n3) + reportLine("10", 5, n10) +
             reportLine("A10CB", 5, a10)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult r = runTable(seriesTable(c.names, c.peaks));
        EXPECT_EQ(r.out, c.report);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
}

// A table without Z_A columns is read as a classic table, its
// intensities after its columns, but HEIGHT and ASS are found by name: here
// they have changed places (fields 26 ASS and 31 HEIGHT). Labels,
// NULLSTRING and NULLVALUE mean in it what they mean in any table.
TEST(TableReader, ClassicTableFindsItsColumnsByName)
{
    std::vector<std::string> names = columns3d;
    std::swap(names[25], names[30]);
    const SeriesPeak p7 = modelPeak("7", 0.9, 280.0), p2 = modelPeak("2", 1.1, 330.0),
                     label = modelPeak("M1CA", 1.0, 300.0), star = modelPeak("*", 1.0, 300.0);
    SeriesPeak nullHeight = modelPeak("5", 0.8, 240.0);
    nullHeight.height = "-666";
    const RunResult r = runTable(seriesTable(names, {p7, label, star, nullHeight, p2}));
    EXPECT_EQ(r.out,
              "Warning: line 10: field 31 \"-666\" is the table's NULLVALUE, line not fitted\n" +
                  reportLine("M1CA", 4, label) + reportLine("2", 4, p2) + reportLine("7", 4, p7));
    EXPECT_EQ(r.status, 0);
}

// A byte-order mark before VARS, and the line ends of other systems: the
// same report as the plain table, not the classic fields of a table
// without its VARS line, nor one long line.
TEST(TableReader, ByteOrderMarkAndLineEndsOfOtherSystemsReadAsThePlainTable)
{
    const std::string table =
        seriesTable(shuffled, {modelPeak("M1CA", 1.0, 300.0), modelPeak("E6", 0.9, 280.0)});
    const RunResult plain = runTable(table);
    ASSERT_EQ(plain.status, 0);
    ASSERT_NE(plain.out.find("Assignment: E6"), std::string::npos) << plain.out;
    std::string crOnly = table, crLf;
    for (char &c : crOnly)
        c = c == '\n' ? '\r' : c;
    for (const char c : table)
        crLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const std::string &variant : {"\xef\xbb\xbf" + table, crOnly, crLf}) {
        const RunResult r = runTable(variant);
        EXPECT_EQ(r.out, plain.out);
        EXPECT_EQ(r.status, 0);
    }
}

TEST(TableReader, HeaderLinesThatStopTheReadingSayWhy)
{
    const SeriesPeak p = modelPeak("M1CA", 1.0, 300.0);
    const std::string fewSpectra = "; kova needs at least 3 spectra, one per delay\n";
    const std::string giveFour = " and 3 delays; give 4 delays, one per column, with --delays\n";
    std::vector<std::string> namedFour = columns3d;
    for (const char *name : {"I0", "I1", "I2", "I3"})
        namedFour.push_back(name);
    // ASS moved behind the intensities: past the fields three delays give.
    std::vector<std::string> assLast = namedFour;
    assLast.erase(std::find(assLast.begin(), assLast.end(), "ASS"));
    assLast.push_back("ASS");
    std::vector<std::string> namedOne = columns3d;
    namedOne.push_back("NOTE\x1b[2J");
    const std::string notRead = "Error: peaks.ser cannot be read: ";
    const struct {
        const char *what;
        std::string table;
        std::string out;
    } cases[] = {
        {"two intensity columns", "VARS INDEX X_AXIS Y_AXIS HEIGHT ASS Z_A0 Z_A1\n",
         "Error: peaks.ser has 2 intensity columns (Z_A0 to Z_A1)" + fewSpectra},
        {"four intensity columns", seriesTable(withSeries(columns3d, 4), {p}),
         "Error: peaks.ser has 4 intensity columns (Z_A0 to Z_A3)" + giveFour},
        {"one intensity column", "VARS INDEX X_AXIS Y_AXIS Z_AXIS HEIGHT ASS Z_A0\n",
         "Error: peaks.ser has 1 intensity column (Z_A0)" + fewSpectra},
        {"65 intensity columns", seriesTable(withSeries(columns3d, 65), {}),
         "Error: peaks.ser has 65 intensity columns (Z_A0 to Z_A64); kova fits at most 64 "
         "delays\n"},
        {"four columns named after the 33 of a classic table", seriesTable(namedFour, {}),
         "Error: peaks.ser has 4 intensity columns (I0 to I3)" + giveFour},
        {"ASS after four named columns", seriesTable(assLast, {}),
         "Error: peaks.ser has 4 intensity columns (I1 to ASS)" + giveFour},
        {"one column named after the 33", seriesTable(namedOne, {}),
         "Error: peaks.ser has 1 intensity column (NOTE\\x1b[2J)" + fewSpectra},
        {"no HEIGHT", "VARS INDEX X_AXIS Y_AXIS Z_AXIS ASS Z_A0 Z_A1 Z_A2\n",
         notRead + "its VARS line has no HEIGHT column\n"},
        {"no ASS, classic", "VARS INDEX X_AXIS Y_AXIS Z_AXIS HEIGHT\n",
         notRead + "its VARS line has no ASS column\n"},
        {"a gap in the series", "VARS X_AXIS Y_AXIS Z_AXIS HEIGHT ASS Z_A0 Z_A2 Z_A3\n",
         notRead + "its VARS line has Z_A2 but no Z_A1\n"},
        {"a second VARS line after peaks", seriesTable(shuffled, {p}) + "VARS HEIGHT ASS\n",
         notRead + "it has a second VARS line\n"},
        {"a NULLVALUE that is no number", "NULLVALUE none\n",
         notRead + "its NULLVALUE line does not give one number\n"},
        {"2D without intensity columns", seriesTable(columns2d, {p}),
         "Error: peaks.ser is a 2D peak table (its VARS line has no Z_AXIS); kova fits 3D "
         "CBCACONH-J tables\n"},
        {"4D without intensity columns", seriesTable(columns4d, {p}),
         "Error: peaks.ser is a 4D peak table (its VARS line has an A_AXIS); kova fits 3D "
         "CBCACONH-J tables\n"},
        {"a mark of another encoding before VARS",
         "\xff\xfeVARS INDEX X_AXIS Y_AXIS Z_AXIS HEIGHT ASS Z_A0 Z_A1 Z_A2\n",
         notRead + "a line begins \"\\xff\\xfeVARS\", a damaged VARS line\n"},
        {"a byte before FORMAT after the peaks", seriesTable(shuffled, {p}) + "#FORMAT %5d\n",
         notRead + "a line begins \"#FORMAT\", a damaged FORMAT line\n"},
        {"1D with intensity columns", "VARS INDEX X_AXIS HEIGHT ASS Z_A0 Z_A1 Z_A2\n",
         "Error: peaks.ser is a 1D peak table (its VARS line has no Y_AXIS); kova fits 3D "
         "CBCACONH-J tables\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult r = runTable(c.table);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.status, 1);
        // With a TSV report on standard output the message goes to stderr.
        const RunResult tsv = runTable(c.table, {"--tsv"});
        EXPECT_EQ(tsv.out, "");
        EXPECT_EQ(tsv.err, c.out);
        EXPECT_EQ(tsv.status, 1);
    }
}

struct LineCase {
    const char *name;
    const char *column;  // the column to change in the middle peak
    std::string text;
    const char *warning;  // what follows "Warning: line 8: ", or "" for none
    bool fitted;          // the middle peak is reported
};

std::ostream &operator<<(std::ostream &os, const LineCase &c)
{
    return os << c.name;
}

// In the shuffled layout: fields 5 ASS, 6 HEIGHT, 8 Z_A0, 4 Z_A1, 10 Z_A2.
const LineCase lineCases[] = {
    {"NullValueHeight", "HEIGHT", "-666", "field 6 \"-666\" is the table's NULLVALUE", false},
    {"NullValueIntensity", "Z_A0", "-666.0000", "field 8 \"-666.0000\" is the table's NULLVALUE",
     false},
    {"NullValueInAColumnNotUsed", "VOL", "-666", "", true},
    {"WordInAColumnNotUsed", "X_PPM", "abc", "", true},
    {"CutShort", "Z_A2", "", "has only 9 of 10 fields", false},
    {"IntensityNotANumber", "Z_A1", "0.5x", "field 4 \"0.5x\" is not a number", false},
    {"IntensityNotFinite", "Z_A2", "inf", "field 10 \"inf\" is not a finite intensity", false},
    {"HeightNotANumber", "HEIGHT", "+1.2e", "field 6 \"+1.2e\" is not a number", false},
    {"NegativeNumber", "ASS", "-3", "has the negative assignment number -3", false},
    {"LabelTooLong", "ASS", std::string(41, 'K'),
     "field 5 \"KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK...\" is too long for an assignment label "
     "(41 bytes, at most 40)",
     false},
    {"LabelWithAnEscape", "ASS", "W6\x1b[2J",
     "field 5 \"W6\\x1b[2J\" is not a usable assignment label", false},
    {"LabelOutsideAscii", "ASS", "G\xc3\xa9",
     "field 5 \"G\\xc3\\xa9\" is not a usable assignment label", false},
    {"None", "ASS", "None", "", false},
    {"NullString", "ASS", "*", "", false},
    {"UnknownMarks", "ASS", "?-?", "", false},
    {"PickersPeak", "ASS", "peak", "", false},
};

class TableReaderLines : public testing::TestWithParam<LineCase> {};

// A peak line between two good ones: at most one warning naming line 8, and
// the neighbours fitted as if it were not there.
TEST_P(TableReaderLines, AreFittedOrPassedOverAlone)
{
    const LineCase &c = GetParam();
    const SeriesPeak before = modelPeak("A1CA", 0.9, 270.0), after = modelPeak("C3CA", 1.1, 330.0);
    SeriesPeak middle = modelPeak("B2CA", 0.8, 220.0);
    std::string line = peakLine(shuffled, 2, middle);
    if (c.text.empty()) {
        line.replace(line.rfind(' '), std::string::npos, "\n");  // without its last field
    } else {
        middle.other[c.column] = c.text;
        line = peakLine(shuffled, 2, middle);
    }
    std::string table = seriesTable(shuffled, {before});
    table += line + peakLine(shuffled, 3, after);
    const std::string warning =
        *c.warning ? "Warning: line 8: " + std::string(c.warning) + ", line not fitted\n" : "";
    const std::string fitted = c.fitted ? reportLine("B2CA", 4, middle) : "";
    const RunResult r = runTable(table);
    EXPECT_EQ(r.out,
              warning + reportLine("A1CA", 4, before) + fitted + reportLine("C3CA", 4, after));
    EXPECT_EQ(r.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TableReaderLines, testing::ValuesIn(lineCases),
                         [](const testing::TestParamInfo<LineCase> &i) { return i.param.name; });

TEST(TableReader, UnassignedLineNeedNotCarryItsIntensities)
{
    const SeriesPeak p = modelPeak("M1CA", 1.0, 300.0);
    std::string table = seriesTable(withSeries(columns3d, 3), {p});
    for (const char *word : {"None", "*", "?-?", "peak"}) {
        SeriesPeak unassigned = modelPeak(word, 1.0, 300.0);
        const std::string line = peakLine(withSeries(columns3d, 3), 2, unassigned);
        table += line.substr(0, line.find(word) + std::string(word).size()) + "\n";
    }
    EXPECT_EQ(runTable(table).out, reportLine("M1CA", 4, p));
}

// The TSV rows from the column `line` on: what a fit gives, without its name.
std::vector<std::string> fitColumns(const std::string &tsv)
{
    std::vector<std::string> rows;
    std::istringstream in(tsv);
    for (std::string row; std::getline(in, row);)
        rows.push_back(row.substr(row.find('\t')));
    return rows;
}

// The first column of every TSV row: the header's name, then the assignments.
std::vector<std::string> assignmentColumn(const std::string &tsv)
{
    std::vector<std::string> names;
    std::istringstream in(tsv);
    for (std::string row; std::getline(in, row);)
        names.push_back(row.substr(0, row.find('\t')));
    return names;
}

// The recorded example, its numbers replaced by labels that keep their
// order: the fits are the same to the last bit, and so is the repeat.
TEST(TableReader, RelabelledTableGivesTheSameFitsToTheBit)
{
    const std::string numbered = readFile(KOVA_SOURCE_DIR "/examples/cbcaconh-j.tab");
    ASSERT_FALSE(numbered.empty());
    std::istringstream in(numbered);
    std::string labelled;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f = namesOf(line);
        if (!line.empty() && line[0] == ' ' && f.size() > 30 && f[30] != "None") {
            f[30] = "R" + f[30] + "CA";
            line.clear();
            for (const std::string &word : f)
                line += " " + word;
        }
        labelled += line + "\n";
    }
    const RunResult a = runTable(numbered, {"--tsv"}), b = runTable(labelled, {"--tsv"});
    ASSERT_EQ(a.status, 0);
    ASSERT_EQ(b.status, 0);
    EXPECT_EQ(fitColumns(a.out), fitColumns(b.out));
    EXPECT_EQ(assignmentColumn(b.out), namesOf("assignment R1CA R3CA R7CA R9CA R12CA R18CA R25CA"));
    EXPECT_EQ(b.err, "Warning: line 15: assignment \"R3CA\" was already fitted from line 11; this "
                     "line's fit replaces it\n" +
                         referenceNote +
                         "Note: 7 of 7 fits do not match the noise (chi2 probability below "
                         "0.001): \"R1CA\", \"R3CA\", \"R7CA\", \"R9CA\", \"R12CA\", "
                         "\"R18CA\", \"R25CA\"\n" +
                         mismatchWarning)
        << "-noise 35 is far below the noise of these intensities";
}

// Six delays reach the fit stage only through its settings; the stage is run
// in this process on a classic table with six intensities after its 33
// columns and on a seriesTab table with six Z_A columns.
const std::vector<float> sixDelays = {0.00100f, 0.00193f, 0.00290f, 0.00373f, 0.00550f, 0.00722f};

struct StageRun {
    TableRun run;
    std::string messages;
    std::string report;
};

StageRun fitInProcess(const std::string &table, const std::vector<float> &tau)
{
    StageRun s;
    std::FILE *in = fmemopen(const_cast<char *>(table.data()), table.size(), "r");
    char *messages = nullptr, *report = nullptr;
    size_t messagesSize = 0, reportSize = 0;
    std::FILE *messagesOut = open_memstream(&messages, &messagesSize);
    std::FILE *reportOut = open_memstream(&report, &reportSize);
    s.run = readAndFit(in, messagesOut, tau, searchWindow(tau.size(), std::nullopt), 35.0f);
    writeReport(reportOut, s.run.fits, {});
    std::fclose(in);
    std::fclose(messagesOut);
    std::fclose(reportOut);
    s.messages.assign(messages, messagesSize);
    s.report.assign(report, reportSize);
    std::free(messages);
    std::free(report);
    return s;
}

TEST(TableReader, SixDelaysFromAClassicTableAndFromSixIntensityColumns)
{
    const SeriesPeak p1 = modelPeak("1", 0.9, 280.0, 20.0, sixDelays),
                     p2 = modelPeak("2", 1.3, 420.0, 12.0, sixDelays);
    const std::string expected =
        reportLine("1", 0, p1, sixDelays) + reportLine("2", 0, p2, sixDelays);
    const std::string classic = seriesTable(columns3d, {p1, p2});
    const std::string series = seriesTable(withSeries(columns3d, 6), {p2, p1});
    ASSERT_EQ(classic.find("Z_A0"), std::string::npos);
    for (const std::string &table : {classic, series}) {
        const StageRun s = fitInProcess(table, sixDelays);
        EXPECT_EQ(s.messages, "");
        EXPECT_EQ(s.report, expected);
        ASSERT_EQ(s.run.fits.size(), 2u);
        EXPECT_EQ(s.run.fits.points(), 6);
    }

    // At three delays both are refused: the classic table's lines carry
    // three intensities too many, the seriesTab table three columns.
    const StageRun three = fitInProcess(series, defaultDelays);
    EXPECT_EQ(three.run.end.outcome, TableEnd::Outcome::Unreadable);
    EXPECT_EQ(three.run.end.why,
              "has 6 intensity columns (Z_A0 to Z_A5) and 3 delays; give 6 delays, one per "
              "column, with --delays");
    const StageRun classicAtThree = fitInProcess(classic, defaultDelays);
    EXPECT_EQ(classicAtThree.run.end.outcome, TableEnd::Outcome::Unreadable);
    EXPECT_EQ(classicAtThree.run.end.why,
              "has 6 intensities after its 33 columns on line 7 and 3 delays; give 6 delays, one "
              "per intensity, with --delays");

    // A classic line with three intensities is short of six.
    const StageRun shortLines =
        fitInProcess(seriesTable(columns3d, {modelPeak("1", 1, 300)}), sixDelays);
    EXPECT_EQ(shortLines.messages, "Warning: line 7: has only 36 of 39 fields, line not fitted\n");
}

}  // namespace
