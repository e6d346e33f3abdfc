// The report of a table whose assignments are residue labels: the text
// report's padded assignment column (with the --mc tail after it), the TSV
// report's assignment column, and the plot's panel titles.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "output/report.h"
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

TEST(Report, LabelColumnIsPaddedToTheLongestText)
{
    const SeriesPeak e6 = modelPeak("E6", 0.9, 280.0), w9 = modelPeak("W9", 1.2, 190.0),
                     n7 = modelPeak("7", 1.0, 300.0), n0 = modelPeak("0", 0.7, 250.0),
                     longest = modelPeak("W62NE1-W62HE1", 0.8, 350.0);
    const struct {
        const char *what;
        std::vector<SeriesPeak> peaks;
        std::string report;
    } cases[] = {
        {"short labels: at least four",
         {w9, e6},
         reportLine("E6", 4, e6) + reportLine("W9", 4, w9)},
        {"a number among short labels",
         {w9, n7, e6},
         reportLine("E6", 4, e6) + reportLine("7", 4, n7) + reportLine("W9", 4, w9)},
        {"the longest label sets the width; 0 is never reported",
         {n0, longest, n7},
         reportLine("7", 13, n7) + reportLine("W62NE1-W62HE1", 13, longest)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.write("t.ser", seriesTable(names, c.peaks));
        const RunResult r = runKova({"kova", "-tab", path, "-noise", "35"});
        EXPECT_EQ(r.out, c.report);
        EXPECT_EQ(r.status, 0);
    }
}

// A label that holds every character XML gives a meaning.
const std::string awkward = "Q<2>&\"x'";

TEST(Report, MonteCarloTailFollowsThePaddedLabel)
{
    TempDir dir;
    const std::string path =
        dir.write("t.ser", seriesTable(names, {modelPeak(awkward, 1.1, 320.0, 15.0),
                                               modelPeak("M1CA", 0.9, 260.0, 30.0)}));
    const std::vector<std::string> plain =
        linesOf(runKova({"kova", "-tab", path, "-noise", "35"}).out);
    const RunResult mc = runKova({"kova", "-tab", path, "-noise", "35", "--mc", "--seed", "5"});
    const std::vector<std::string> lines = linesOf(mc.out);
    ASSERT_EQ(lines.size(), 2u) << mc.out;
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0].substr(0, 28), "Assignment: M1CA      RMS:  ");
    EXPECT_EQ(plain[1].substr(0, 28), "Assignment: " + awkward + "  RMS:  ");
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i].compare(0, plain[i].size(), plain[i]), 0) << lines[i];
        double errA = 0, errJ = 0, alias = 0;
        ASSERT_EQ(std::sscanf(lines[i].c_str() + plain[i].size(),
                              "  ERR_A: %lf  ERR_J: %lf  ALIAS: %lf%%", &errA, &errJ, &alias),
                  3)
            << lines[i];
        char tail[80];
        std::snprintf(tail, sizeof tail, "  ERR_A: %8.3f  ERR_J: %8.3f  ALIAS: %5.1f%%", errA, errJ,
                      alias);
        EXPECT_EQ(lines[i].substr(plain[i].size()), tail);
    }
}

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
