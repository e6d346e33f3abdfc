/*
 * Tests that peak labels from several programs end up in one PeakLabel form. Sparky text and
 * CcpNmr or xpk dimension fields are parsed, and NEF dimensions are given whole. matchKey then
 * compares peaks across these spellings, and reportedAssignment writes them for the report.
 */
#include "reading/peak_label.h"

#include <gtest/gtest.h>

namespace {

// A dimension of each program's spelling, for a label read elsewhere.
PeakLabel ccpnLabel(const std::vector<std::string> &dims)
{
    // Each dimension must parse, since the optional is dereferenced unchecked.
    PeakLabel label;
    for (const std::string &d : dims)
        label.dims.push_back(*parseCcpnDimension(d));
    return label;
}

PeakLabel xpkLabel(const std::vector<std::string> &dims)
{
    PeakLabel label;
    for (const std::string &d : dims)
        label.dims.push_back(*parseXpkDimension(d));
    return label;
}

// NEF dimensions come whole, in the order chain, sequence code, residue name, atom.
PeakLabel nefLabel(const std::vector<DimensionAssignment> &dims)
{
    PeakLabel label;
    label.dims = dims;
    return label;
}

// The reported form drops leading zeros ("01N" to "1N"), turns three-letter names into one letter
// ("Lys6" to "K6") and writes a residue once where the next dimension repeats it ("W62NE1-W62HE1"
// to "W62NE1-HE1"). All-"?" labels read but are unassigned, while one known dimension makes a
// label assigned.
TEST(PeakLabel, SparkySpellingsAreTakenApartPerDimension)
{
    const struct {
        const char *text;
        const char *reported;  // nullptr: unreadable
        bool assigned;
    } cases[] = {
        {"K6CA-N-H", "K6CA-N-H", true},
        {"E4CA-C5N-H", "E4CA-C5N-H", true},
        {"T17H6-G16H8", "T17H6-G16H8", true},
        {"G16H3'-H8", "G16H3'-H8", true},
        {"W62NE1-W62HE1", "W62NE1-HE1", true},
        {"01N-HN", "1N-HN", true},
        {"Lys6CA-N-H", "K6CA-N-H", true},
        {"?-?-?", "?-?-?", false},
        {"?-K6N-H", "?-K6N-H", true},
        {"M1CA", "M1CA", true},
        {"CA-N-H", nullptr, false},  // an atom with no residue before it
        {"K6C?-N-H", nullptr, false},
    };
    for (const auto &c : cases) {
        const std::optional<PeakLabel> label = parseSparkyLabel(c.text);
        ASSERT_EQ(label.has_value(), c.reported != nullptr) << c.text;
        if (!label)
            continue;
        EXPECT_EQ(isAssigned(*label), c.assigned) << c.text;
        EXPECT_EQ(reportedAssignment(*label).label, c.reported) << c.text;
    }
}

// Spelling, padding, residue-name case and leading zeros do not change the key; atom, residue
// number and chain do.
TEST(PeakLabel, OnePeakMatchesInEveryProgramsSpelling)
{
    const std::string sparky = matchKey(*parseSparkyLabel("K6CA-T7N-H"));
    const std::vector<std::pair<std::string, PeakLabel>> spellings = {
        {"Sparky, residues repeated", *parseSparkyLabel("K6CA-T7N-T7H")},
        {"Sparky, three-letter", *parseSparkyLabel("Lys6CA-Thr7N-H")},
        {"Sparky, leading zero", *parseSparkyLabel("K06CA-T7N-H")},
        {"CcpNmr", ccpnLabel({" 6LysCA", " 7ThrN", "7ThrH "})},
        {"xpk", xpkLabel({"6.CA", "7.N", "7.H"})},
        {"NEF", nefLabel({{"", "6", "LYS", "CA"}, {"", "7", "THR", "N"}, {"", "7", "THR", "H"}})},
    };
    for (const auto &s : spellings)
        EXPECT_EQ(matchKey(s.second), sparky) << s.first;
    // Another atom, residue, or chain is another peak.
    EXPECT_NE(matchKey(*parseSparkyLabel("K6CB-T7N-H")), sparky);
    EXPECT_NE(matchKey(*parseSparkyLabel("K5CA-T7N-H")), sparky);
    EXPECT_NE(matchKey(nefLabel(
                  {{"B", "6", "LYS", "CA"}, {"B", "7", "THR", "N"}, {"B", "7", "THR", "H"}})),
              sparky);
}

// xpk dimensions carry no residue name, so only numbers show. A chain becomes a prefix such as
// "B:", an empty dimension shows "?", and an unknown NEF name like XYZ stays whole.
TEST(PeakLabel, ReportedLabelsUseOneLetterCodesAndChains)
{
    const struct {
        PeakLabel label;
        const char *reported;
    } cases[] = {
        {ccpnLabel({" 32ValCA", " 33GlyN", " 33GlyH"}), "V32CA-G33N-H"},
        {xpkLabel({"6.CA", "6.N", "6.H"}), "6CA-N-H"},
        {xpkLabel({"B:6.CA", "B:6.N", ""}), "B:6CA-N-?"},
        {nefLabel({{"A", "@36", "XYZ", "CA"}, {"A", "@36", "XYZ", "N"}}), "A:XYZ@36CA-N"},
        {ccpnLabel({" 6LysCA", "", ""}), "K6CA-?-?"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(reportedAssignment(c.label).label, c.reported);
    PeakLabel number;
    number.number = 12;
    EXPECT_FALSE(reportedAssignment(number).isLabel);
    EXPECT_EQ(reportedAssignment(number).number, 12);
}

TEST(PeakLabel, UnreadableDimensionsAreRefused)
{
    for (const char *text : {"CA", "6", "Lys", "6Lys"})
        EXPECT_FALSE(parseCcpnDimension(text)) << text;
    for (const char *text : {"6", ".CA", "6.", "6. CA"})
        EXPECT_FALSE(parseXpkDimension(text)) << text;
    for (const char *text : {"", "?", "  "}) {
        EXPECT_TRUE(parseCcpnDimension(text)->atom.empty()) << text;
        EXPECT_TRUE(parseXpkDimension(text)->atom.empty()) << text;
    }
}

}  // namespace
