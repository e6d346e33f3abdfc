// The reports: the text report's assignment column, padded for residue
// labels (with the --mc tail after it), the -err summary, the TSV report's
// assignment column, and the plot's panel titles.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "output/report.h"
#include "precision/error_sim.h"
#include "run_kova.h"
#include "series_table.h"

namespace {

const std::vector<std::string> names = withSeries(columns3d, 3);

std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// What a report function writes on a stream of its own.
template <class Write> std::string written(Write write)
{
    char *text = nullptr;
    size_t size = 0;
    std::FILE *out = open_memstream(&text, &size);
    write(out);
    std::fclose(out);
    const std::string s(text, size);
    std::free(text);
    return s;
}

Assignment assignment(const std::string &text)
{
    const bool digits = text.find_first_not_of("0123456789") == std::string::npos;
    return digits ? Assignment{false, std::stoi(text), ""} : Assignment{true, 0, text};
}

// A table of fits with the report's numbers: rms 0.0123, S/N 20, A 0.9 and
// the J given, one per assignment in the order given.
FitTable fitsOf(const std::vector<std::pair<std::string, float>> &peaks)
{
    FitTable fits(3);
    const float intensities[3] = {0.0f, 0.0f, 0.0f};
    for (const auto &p : peaks) {
        FitRecord r;
        r.rms = 0.0123f, r.snr = 20.0f, r.A = 0.9f, r.J = p.second;
        fits.put(assignment(p.first), r, intensities);
    }
    fits.sortForReport();
    return fits;
}

// The assignment column: %4d while every assignment is a number; once a
// label is among them, every assignment left-aligned and padded to the
// longest text, at least 4. Record 0 is never reported.
TEST(Report, LabelColumnIsPaddedToTheLongestText)
{
    const std::string tail280 = "  RMS:    0.012  S/N:   20.00 A:     0.900 J:   280.000\n";
    const std::string tail190 = "  RMS:    0.012  S/N:   20.00 A:     0.900 J:   190.000\n";
    const std::string tail300 = "  RMS:    0.012  S/N:   20.00 A:     0.900 J:   300.000\n";
    const struct {
        const char *what;
        std::vector<std::pair<std::string, float>> peaks;
        std::string report;
    } cases[] = {
        {"numbers only: right-aligned in four",
         {{"12", 280.0f}, {"7", 300.0f}, {"0", 190.0f}},
         "Assignment:    7" + tail300 + "Assignment:   12" + tail280},
        {"short labels: at least four",
         {{"W9", 190.0f}, {"E6", 280.0f}},
         "Assignment: E6  " + tail280 + "Assignment: W9  " + tail190},
        {"a number among short labels",
         {{"W9", 190.0f}, {"7", 300.0f}, {"E6", 280.0f}},
         "Assignment: E6  " + tail280 + "Assignment: 7   " + tail300 + "Assignment: W9  " +
             tail190},
        {"the longest label sets the width; 0 is never reported",
         {{"0", 190.0f}, {"W62NE1-W62HE1", 280.0f}, {"7", 300.0f}},
         "Assignment: 7            " + tail300 + "Assignment: W62NE1-W62HE1" + tail280},
    };
    for (const auto &c : cases) {
        const FitTable fits = fitsOf(c.peaks);
        EXPECT_EQ(written([&](std::FILE *out) { writeReport(out, fits, {}); }), c.report) << c.what;
    }
}

// --mc's three columns follow the padded label, ALIAS in per cent.
TEST(Report, MonteCarloTailFollowsThePaddedLabel)
{
    const FitTable fits = fitsOf({{"Q<2>&\"x'", 280.0f}, {"M1CA", 300.0f}});
    const std::vector<Precision> precision = {{0.0042f, 1.25f, 0.0f}, {12.5f, 310.0f, 0.123f}};
    EXPECT_EQ(written([&](std::FILE *out) { writeReport(out, fits, precision); }),
              "Assignment: M1CA      RMS:    0.012  S/N:   20.00 A:     0.900 J:   300.000"
              "  ERR_A:    0.004  ERR_J:    1.250  ALIAS:   0.0%\n"
              "Assignment: Q<2>&\"x'  RMS:    0.012  S/N:   20.00 A:     0.900 J:   280.000"
              "  ERR_A:   12.500  ERR_J:  310.000  ALIAS:  12.3%\n");
}

// The -err summary line and TSV row for numbers written out by hand.
TEST(Report, SimulationSummaryShowsTheNumbersInItsColumns)
{
    const struct {
        float SN;
        SimulationErrors e;
        const char *line, *tsv;
    } cases[] = {
        {20.0f,
         {0.0123f, 4.5678f, 0.0f},
         "S/N:   20.00    ERR_A:    0.012    ERR_J:    4.568\n",
         "snr\terr_A\terr_J\talias\n20\t0.0122999996\t4.56780005\t0\n"},
        {-20.0f,
         {0.5f, 120.25f, 0.5f},
         "S/N:  -20.00    ERR_A:    0.500    ERR_J:  120.250\n",
         "snr\terr_A\terr_J\talias\n-20\t0.5\t120.25\t0.5\n"},
        {1234.5f,
         {12345.678f, NAN, NAN},
         "S/N: 1234.50    ERR_A: 12345.678    ERR_J:      nan\n",
         "snr\terr_A\terr_J\talias\n1234.5\t12345.6777\tnan\tnan\n"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(written([&](std::FILE *out) { printSimulationSummary(out, c.SN, c.e); }), c.line);
        EXPECT_EQ(written([&](std::FILE *out) {
                      writeSimulationTsv(out, c.SN, c.e.errA, c.e.errJ, c.e.alias);
                  }),
                  c.tsv);
    }
}

// A label that holds every character XML gives a meaning.
const std::string awkward = "Q<2>&\"x'";

TEST(Report, TsvAndPlotShowTheLabel)
{
    TempDir dir;
    const std::string path =
        dir.write("t.ser", seriesTable(names, {modelPeak(awkward, 1.1, 320.0)}));
    const RunResult tsv = runKova({"kova", "-tab", path, "-noise", "35", "--tsv"});
    const std::vector<std::string> rows = linesOf(tsv.out);
    ASSERT_EQ(rows.size(), 2u) << tsv.out;
    // Its quote makes it a quoted field.
    EXPECT_EQ(rows[1].substr(0, rows[1].find('\t')), "\"Q<2>&\"\"x'\"");

    const std::string plot = dir.path() + "/fits.svg";
    ASSERT_EQ(runKova({"kova", "-tab", path, "-noise", "35", "--plot", plot}).status, 0);
    const std::string svg = readFile(plot);
    const std::string escaped = "Q&lt;2&gt;&amp;&quot;x&apos;";
    EXPECT_NE(svg.find("id=\"assignment-" + escaped + "\""), std::string::npos) << svg;
    EXPECT_NE(svg.find(">" + escaped + "  J "), std::string::npos) << svg;
    EXPECT_EQ(svg.find(awkward), std::string::npos);
}

TEST(Report, TsvLabelIsOneFieldAndNeverAFormula)
{
    const struct {
        const char *label;
        const char *field;
    } cases[] = {
        {"M2CA", "M2CA"},
        {"\"M2CA", "\"\"\"M2CA\""},
        {"a\"b", "\"a\"\"b\""},
        {"=1+1", "'=1+1"},
        {"+5CA", "'+5CA"},
        {"-H3", "'-H3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"'Q4", "''Q4"},
        {"=A\"1", "\"'=A\"\"1\""},
        {"x\ty", "\"x\ty\""},
        {"CR\rLF\n", "\"CR\rLF\n\""},
        {"M1=2", "M1=2"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tsvLabel(c.label), c.field) << c.label;
}

}  // namespace
