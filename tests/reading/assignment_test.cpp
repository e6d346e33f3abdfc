// The ASS field sorted into unassigned, numbers and labels, the labels a
// warning refuses, the report's order and which assignments are one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "reading/assignment.h"
#include "reading/table_layout.h"
#include "run_kova.h"

namespace {

// A numeric assignment: isLabel false, the value in number, no text.
Assignment number(int n)
{
    return Assignment{false, n, ""};
}

// A label keeps number at 0 and carries everything in its text, which reportsBefore also reads for
// the residue.
Assignment label(const std::string &text)
{
    return Assignment{true, 0, text};
}

// Each word goes through classifyAssignment as field 23, the number every problem message quotes.
// Matching is exact: "None", "peak", "-" and runs of "?" are unassigned, but "none" is a label.
// "*" is unassigned only when the table's null string is "*". 2147483648, one past the int range,
// is refused as a number rather than kept as a label. 41 bytes is one over the limit, so the
// message shows the first 40 and "...".
TEST(Assignment, FieldsAreSortedOut)
{
    const std::string star = "*";
    const std::string fortyOne(41, 'A');
    const std::string forty(40, 'A');
    const struct {
        std::string word;
        const std::string *nullString;
        AssKind kind;
        std::string display;  // for a Number or a Label; the problem for a BadLabel
    } cases[] = {
        {"E6", nullptr, AssKind::Label, "E6"},
        {"W69", nullptr, AssKind::Label, "W69"},
        {"01N-HN", nullptr, AssKind::Label, "01N-HN"},
        {"L61N-HN", nullptr, AssKind::Label, "L61N-HN"},
        {"W62NE1-W62HE1", nullptr, AssKind::Label, "W62NE1-W62HE1"},
        {"M1CA", nullptr, AssKind::Label, "M1CA"},
        {"M1CB", nullptr, AssKind::Label, "M1CB"},
        {"L10-1", nullptr, AssKind::Label, "L10-1"},
        {"E4+1", nullptr, AssKind::Label, "E4+1"},
        {"Peak", nullptr, AssKind::Label, "Peak"},
        {"*", nullptr, AssKind::Label, "*"},
        {forty, nullptr, AssKind::Label, forty},
        {"2147483648", nullptr, AssKind::BadLabel,
         "field 23 \"2147483648\" is not an assignment number"},
        {"None", nullptr, AssKind::Unassigned, ""},
        {"None", &star, AssKind::Unassigned, ""},
        {"*", &star, AssKind::Unassigned, ""},
        {"?-?", nullptr, AssKind::Unassigned, ""},
        {"?", nullptr, AssKind::Unassigned, ""},
        {"?-?-?", nullptr, AssKind::Unassigned, ""},
        {"-", nullptr, AssKind::Unassigned, ""},
        {"peak", nullptr, AssKind::Unassigned, ""},
        {"peak", &star, AssKind::Unassigned, ""},
        {"none", nullptr, AssKind::Label, "none"},
        {"12", nullptr, AssKind::Number, "12"},
        {"007", nullptr, AssKind::Number, "7"},
        {"+5", nullptr, AssKind::Number, "5"},
        {"-3", nullptr, AssKind::Number, "-3"},
        {"2147483647", nullptr, AssKind::Number, "2147483647"},
        {fortyOne, nullptr, AssKind::BadLabel,
         "field 23 \"" + forty +
             "...\" is too long for an assignment label (41 bytes, at most 40)"},
        {"W6\x1b[2J", nullptr, AssKind::BadLabel,
         "field 23 \"W6\\x1b[2J\" is not a usable assignment label"},
        {"G\xc3\xa9", nullptr, AssKind::BadLabel,
         "field 23 \"G\\xc3\\xa9\" is not a usable assignment label"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        // Starting from a known label lets the else branch show that Unassigned and BadLabel leave
        // the output as it was.
        Assignment got = label("untouched");
        std::string problem;
        EXPECT_EQ(classifyAssignment(c.word, 23, c.nullString, &got, &problem), c.kind);
        if (c.kind == AssKind::Number || c.kind == AssKind::Label) {
            EXPECT_EQ(got.isLabel, c.kind == AssKind::Label);
            EXPECT_EQ(displayText(got), c.display);
        } else {
            EXPECT_EQ(displayText(got), "untouched");
        }
        // problem is written only for BadLabel, whose display column holds the expected message.
        EXPECT_EQ(problem, c.kind == AssKind::BadLabel ? c.display : "");
    }
}

// got is reused, so the second call must overwrite the first value; leading zeros drop out, and
// "0042" gives 42.
TEST(Assignment, NumbersKeepTheirValue)
{
    Assignment got;
    std::string problem;
    ASSERT_EQ(classifyAssignment("-3", 31, nullptr, &got, &problem), AssKind::Number);
    EXPECT_EQ(got.number, -3);
    ASSERT_EQ(classifyAssignment("0042", 31, nullptr, &got, &problem), AssKind::Number);
    EXPECT_EQ(got.number, 42);
}

// Sorts a copy with reportsBefore and returns the display texts, so expected orders read as plain
// strings.
std::vector<std::string> reportOrder(std::vector<Assignment> list)
{
    std::sort(list.begin(), list.end(), reportsBefore);
    std::vector<std::string> texts;
    for (const Assignment &a : list)
        texts.push_back(displayText(a));
    return texts;
}

// The residue is the first run of digits in a label, so "L10-1" files under 10 and "E4+1" under 4,
// and a number is its own residue. Within a residue the texts go bytewise: "0001x" < "01N-HN" <
// "1" < "M1CA". Labels with no digits ("?A", "X", "peak") come last, in byte order.
TEST(Assignment, ReportOrderGoesByResidueThenText)
{
    const std::vector<Assignment> mixed = {
        label("M1CB"), label("M1CA"),  number(2),      label("A10CA"),         label("L2CA"),
        label("peak"), label("X"),     label("0001x"), label("W62NE1-W62HE1"), label("L61N-HN"),
        number(10),    label("?A"),    label("L10-1"), label("E4+1"),          label("01N-HN"),
        number(1),     label("Q2HN-N")};
    const std::vector<std::string> want = {
        "0001x", "01N-HN", "1",     "M1CA",    "M1CB",          "2",  "L2CA", "Q2HN-N", "E4+1",
        "10",    "A10CA",  "L10-1", "L61N-HN", "W62NE1-W62HE1", "?A", "X",    "peak"};
    EXPECT_EQ(reportOrder(mixed), want);
}

// Numbers go by value, not text, so 10 follows 9 and 2147483647 comes last.
TEST(Assignment, NumbersComeInAscendingOrder)
{
    std::vector<Assignment> numbers;
    const int values[] = {500, 3, 2147483647, 10, 1, 99, 0, 100, 2, 1000000, 9};
    for (const int v : values)
        numbers.push_back(number(v));
    EXPECT_EQ(reportOrder(numbers),
              (std::vector<std::string>{"0", "1", "2", "3", "9", "10", "99", "100", "500",
                                        "1000000", "2147483647"}));
    // Numbers among labels order the same way.
    numbers.push_back(label("0A"));
    numbers.push_back(label("A99"));
    EXPECT_EQ(reportOrder(numbers),
              (std::vector<std::string>{"0", "0A", "1", "2", "3", "9", "10", "99", "A99", "100",
                                        "500", "1000000", "2147483647"}));
}

// Digit runs this long fit no integer, yet they order by value. Leading zeros drop out, so "E"
// plus 30 zeros and "5" counts as 5 and comes first, and a longer run is larger. "A" and "D000"
// before the same thirty nines tie on value and fall back to text.
TEST(Assignment, LongResidueNumbersOrderWithoutOverflow)
{
    const std::string thirty(30, '9');
    const std::vector<Assignment> list = {
        label("A" + thirty),       label("B1" + std::string(29, '0')),
        label("C" + thirty + "1"), label("D000" + thirty),
        number(2147483647),        label("E" + std::string(30, '0') + "5")};
    EXPECT_EQ(reportOrder(list),
              (std::vector<std::string>{"E" + std::string(30, '0') + "5", "2147483647",
                                        "B1" + std::string(29, '0'), "A" + thirty, "D000" + thirty,
                                        "C" + thirty + "1"}));
}

// Equivalence under reportsBefore must mean identity. 7, -7 and 70 differ by value, while "A7",
// "a7" and "A07" share residue 7 but differ in text.
TEST(Assignment, OnlyTheSameAssignmentIsEquivalentInTheOrder)
{
    const std::vector<Assignment> all = {number(7),    number(-7),    number(70),
                                         label("7A"),  label("A7"),   label("a7"),
                                         label("A07"), label("peak"), label("2147483648x")};
    for (const Assignment &a : all)
        for (const Assignment &b : all) {
            const bool equivalent = !reportsBefore(a, b) && !reportsBefore(b, a);
            EXPECT_EQ(equivalent, &a == &b) << displayText(a) << " " << displayText(b);
        }

    // 007 and 7 are one number; a repeated label replaces the earlier fit.
    std::map<Assignment, int, decltype(&reportsBefore)> fits(reportsBefore);
    const char *const fields[] = {"7", "M1CA", "007", "M1CA", "M1CB", "+7"};
    for (int line = 0; line < 6; ++line) {
        Assignment a;
        std::string problem;
        ASSERT_NE(classifyAssignment(fields[line], 31, nullptr, &a, &problem), AssKind::BadLabel);
        fits[a] = line;
    }
    ASSERT_EQ(fits.size(), 3u);
    EXPECT_EQ(fits[number(7)], 5);
    EXPECT_EQ(fits[label("M1CA")], 3);
    EXPECT_EQ(fits[label("M1CB")], 4);
}

// Splits on runs of whitespace, as the test takes a table line's fields.
std::vector<std::string> fieldsOf(const std::string &line)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string f; in >> f;)
        fields.push_back(f);
    return fields;
}

// Every ASS field of the public tables is either unassigned or a label the
// report can show.
TEST(Assignment, RealTablesAssignmentsAreUsable)
{
    const std::string dir = realDataDir();
    // The public tables are optional, so without SOURCES.md beside them the test is skipped, not
    // failed.
    if (readFile(dir + "SOURCES.md").empty())
        GTEST_SKIP() << "no real tables beside the project";
    // labels is the expected count of ASS fields that classify as Label; the unassigned table must
    // give none.
    const struct {
        const char *name;
        int labels;
    } tables[] = {{"datatonic_4d_noesy_assigned.tab", 19},
                  {"datatonic_CS_av900_2d_assigned.tab", 68},
                  {"datatonic_seriestab_2d_ZA_columns.tab", 3},
                  {"nefpipelines_gb3_2d_assigned_dataseq.tab", 53},
                  {"nmrglue_test_2d_hsqc_pkFindROI.tab", 5},
                  {"snaps_P3a_L273R_2d_hsqc_unassigned.tab", 0}};
    for (const auto &t : tables) {
        SCOPED_TRACE(t.name);
        std::istringstream in(readFile(dir + t.name));
        TableLayout layout;
        int labels = 0;
        for (std::string line; std::getline(in, line);) {
            std::string error;
            // Every line, data included, goes through readHeaderLine and must be accepted; header
            // lines fill layout with column names, the ASS column and any null string.
            ASSERT_TRUE(readHeaderLine(line, &layout, &error)) << error;
            // Only lines that start with a blank are taken as peak lines here.
            if (line.empty() || line[0] != ' ')
                continue;
            const std::vector<std::string> fields = fieldsOf(line);
            ASSERT_GE(fields.size(), layout.names.size());
            Assignment a;
            std::string problem;
            // assignmentField indexes fields from 0 while messages count from 1, hence the +1.
            const AssKind kind =
                classifyAssignment(fields[layout.assignmentField], layout.assignmentField + 1,
                                   layout.nullString ? &*layout.nullString : nullptr, &a, &problem);
            EXPECT_TRUE(kind == AssKind::Label || kind == AssKind::Unassigned) << line;
            labels += kind == AssKind::Label;
        }
        EXPECT_EQ(labels, t.labels);
    }
}

}  // namespace
