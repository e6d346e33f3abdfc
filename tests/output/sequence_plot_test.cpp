// J along the sequence: where each assignment stands, and one point per
// placed peak, titled with its label.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "output/sequence_plot.h"

namespace {

std::string plotted(const FitTable &fits, const std::vector<Precision> &precision)
{
    char *buffer = nullptr;
    size_t size = 0;
    std::FILE *out = open_memstream(&buffer, &size);
    writeSequencePlot(out, fits, precision, 10, 100, 800);
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

// The texts of every <title>, in order.
std::vector<std::string> titles(const std::string &svg)
{
    std::vector<std::string> found;
    for (size_t at = svg.find("<title>"); at != std::string::npos;
         at = svg.find("<title>", at + 1)) {
        const size_t start = at + 7;
        found.push_back(svg.substr(start, svg.find("</title>", start) - start));
    }
    return found;
}

FitTable tableOf(const std::vector<std::pair<Assignment, float>> &peaks)
{
    FitTable table(3);
    const float data[3] = {1, 0, -1};
    for (const auto &[a, J] : peaks) {
        FitRecord r;
        r.A = 1.0f;
        r.J = J;
        r.chi2 = 0.5f;
        table.put(a, r, data);
    }
    table.sortForReport();
    return table;
}

Assignment label(const char *text)
{
    return Assignment{true, 0, text};
}

}  // namespace

TEST(SequencePlace, ResidueNumberAndAtomOfALabel)
{
    const struct {
        Assignment a;
        bool placed;
        double residue;
        const char *atom;
    } cases[] = {
        {label("M1CA"), true, 1, "CA"},
        {label("M1CB"), true, 1, "CB"},
        {label("W62NE1-W62HE1"), true, 62, "NE1"},
        {label("K6CA-N-H"), true, 6, "CA"},
        {label("L10-1"), true, 10, ""},
        {label("E6"), true, 6, ""},
        {label("007CA"), true, 7, "CA"},
        {Assignment{false, 12, ""}, true, 12, ""},
        {label("HN"), false, 0, ""},
    };
    for (const auto &c : cases) {
        const SequencePlace p = sequencePlaceOf(c.a);
        EXPECT_EQ(p.placed, c.placed) << c.a.label;
        EXPECT_EQ(p.residue, c.residue) << c.a.label;
        EXPECT_EQ(p.atom, c.atom) << c.a.label;
    }
}

// One point per placed peak in the report's order, titled with its label
// and J; the atoms as series; labels without a number said, not placed.
TEST(SequencePlot, OnePointPerPlacedPeakTitledWithItsLabel)
{
    const FitTable fits = tableOf({{label("Q2CB"), 330.5f},
                                   {label("M1CA"), 271.25f},
                                   {label("M1CB"), 301.0f},
                                   {label("HN"), 250.0f},
                                   {label("Q2CA"), 290.0f}});
    const std::string svg = plotted(fits, {});
    EXPECT_EQ(titles(svg), (std::vector<std::string>{"M1CA  J 271.250 Hz", "M1CB  J 301.000 Hz",
                                                     "Q2CA  J 290.000 Hz", "Q2CB  J 330.500 Hz"}));
    EXPECT_NE(svg.find(">CA</text>"), std::string::npos);
    EXPECT_NE(svg.find(">CB</text>"), std::string::npos);
    EXPECT_NE(svg.find("1 labels without a residue number are not placed"), std::string::npos);
    // The J axis spans the fitted J's, 271 to 331 Hz: ticks from 280 to 320.
    EXPECT_NE(svg.find(">280</text>"), std::string::npos);
    EXPECT_NE(svg.find(">320</text>"), std::string::npos);
    EXPECT_EQ(svg.find(">260</text>"), std::string::npos);
    EXPECT_EQ(svg.find(">340</text>"), std::string::npos);

    // With the Monte Carlo each J carries its error, rounded to it.
    const std::vector<Precision> precision(5, Precision{0.01f, 1.23f, 0.0f});
    const std::vector<std::string> withErrors = titles(plotted(fits, precision));
    ASSERT_EQ(withErrors.size(), 4u);
    EXPECT_EQ(withErrors[0], "M1CA  J 271.2 &#177; 1.2 Hz");
}

// Whole-number assignments are one series at their own numbers; a table of
// nothing placeable says so instead of drawing an empty plot.
TEST(SequencePlot, NumbersAndNothingToPlace)
{
    const std::string numbers = plotted(
        tableOf({{Assignment{false, 3, ""}, 280.0f}, {Assignment{false, 9, ""}, 300.0f}}), {});
    EXPECT_EQ(titles(numbers), (std::vector<std::string>{"3  J 280.000 Hz", "9  J 300.000 Hz"}));
    EXPECT_EQ(numbers.find("class=\"series\""), std::string::npos) << "one series, no legend";

    const std::string none = plotted(tableOf({{label("HN"), 280.0f}}), {});
    EXPECT_TRUE(titles(none).empty());
    EXPECT_NE(none.find("No assignment has a residue number"), std::string::npos);
}
