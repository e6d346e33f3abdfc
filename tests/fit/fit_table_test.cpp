#include "fit/fit_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

Assignment number(int n)
{
    return Assignment{false, n, ""};
}

Assignment label(const std::string &text)
{
    return Assignment{true, 0, text};
}

FitRecord fitAt(long line)
{
    FitRecord r;
    r.line = line;
    r.A = static_cast<float>(line);
    return r;
}

std::vector<std::string> reportedTexts(const FitTable &table)
{
    std::vector<std::string> texts;
    for (size_t k = 0; k < table.reported(); ++k)
        texts.push_back(displayText(table.reportedAssignment(k)));
    return texts;
}

// A later fit of an assignment takes the earlier one's place, with its own
// values and intensities; the caller learns the line it replaced.
TEST(FitTable, ALaterFitReplacesTheEarlierInItsPlace)
{
    FitTable table(2);
    const float first[2] = {1.0f, 2.0f}, second[2] = {3.0f, 4.0f}, other[2] = {5.0f, 6.0f};
    EXPECT_EQ(table.put(label("E6"), fitAt(4), first), 0);
    EXPECT_EQ(table.put(number(7), fitAt(5), other), 0);
    EXPECT_EQ(table.put(label("E6"), fitAt(9), second), 4);
    EXPECT_EQ(table.put(number(7), fitAt(11), other), 5);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.record(0).line, 9);
    EXPECT_EQ(table.record(0).A, 9.0f);
    EXPECT_EQ(std::vector<float>(table.intensities(0), table.intensities(0) + 2),
              (std::vector<float>{3.0f, 4.0f}));
    EXPECT_EQ(displayText(table.assignment(0)), "E6");
    EXPECT_TRUE(table.assignment(0).isLabel);
    EXPECT_EQ(table.assignment(1).number, 7);
}

// The report's order is reportsBefore's, over labels and numbers alike;
// record 0 is kept (its repeats replace it) but never reported.
TEST(FitTable, ReportsInTheReportsOrderWithoutRecordZero)
{
    const std::vector<Assignment> names = {label("L61N-HN"), number(12),  number(0),
                                           label("E6"),      label("HN"), number(3),
                                           label("007A"),    label("A7"), number(2147483647)};
    FitTable table(1);
    const float intensity[1] = {1.0f};
    for (size_t i = 0; i < names.size(); ++i)
        table.put(names[i], fitAt(static_cast<long>(i + 1)), intensity);
    table.sortForReport();
    std::vector<Assignment> expected;
    std::copy_if(names.begin(), names.end(), std::back_inserter(expected),
                 [](const Assignment &a) { return a.isLabel || a.number != 0; });
    std::sort(expected.begin(), expected.end(), reportsBefore);
    std::vector<std::string> want;
    for (const Assignment &a : expected)
        want.push_back(displayText(a));
    EXPECT_EQ(reportedTexts(table), want);
    EXPECT_EQ(table.size(), names.size());
}

// Many records cross the storage blocks and the index's growth: every one
// keeps its assignment and intensities, and is found again to be replaced.
TEST(FitTable, ManyRecordsKeepTheirValues)
{
    constexpr int count = 20000;
    FitTable table(3);
    for (int i = 0; i < count; ++i) {
        const float values[3] = {static_cast<float>(i), 0.5f, -static_cast<float>(i)};
        const Assignment a = i % 2 ? number(i) : label("X" + std::to_string(i));
        ASSERT_EQ(table.put(a, fitAt(i + 1), values), 0);
    }
    for (int i = 0; i < count; i += 997) {
        const float values[3] = {};
        const Assignment a = i % 2 ? number(i) : label("X" + std::to_string(i));
        EXPECT_EQ(table.put(a, fitAt(count + i), values), i + 1);
    }
    ASSERT_EQ(table.size(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(table.intensities(i)[0], i % 997 == 0 ? 0.0f : static_cast<float>(i)) << i;
        ASSERT_EQ(displayText(table.assignment(i)),
                  i % 2 ? std::to_string(i) : "X" + std::to_string(i));
    }
    table.sortForReport();
    EXPECT_EQ(table.reported(), static_cast<size_t>(count));
}

}  // namespace
