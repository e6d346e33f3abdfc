// Where option words count in the joined line, and which words an option's
// values are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/classic_line.h"

namespace {

TEST(FindOption, CountsAtAWordStartOrAtTheEndOfTheProgramName)
{
    const char *line = "kova-err -tab ubq-tau.tab --tau 1 ";
    EXPECT_EQ(findOption(line, "-err"), line + 4);
    EXPECT_EQ(findOption(line, "-tab"), line + 9);
    EXPECT_EQ(findOption(line, "-tau"), line + 27) << "not inside ubq-tau.tab";
    EXPECT_EQ(findOption(line, "-noise"), nullptr);
}

std::vector<std::string> valuesOf(const std::vector<std::string> &args, const char *option)
{
    const ClassicLine line(args);
    const char *found = line.find(option);
    return found != nullptr ? line.valuesAfter(found).words : std::vector<std::string>{"(none)"};
}

TEST(ClassicLine, ValuesAreTheFollowingWholeArguments)
{
    const std::vector<std::string> args = {"kova", "-tab", "my data.tab", "", "-noise", " 5 "};
    EXPECT_EQ(valuesOf(args, "-tab"), (std::vector<std::string>{"my data.tab", "-noise", " 5 "}));
    EXPECT_EQ(valuesOf(args, "-noise"), (std::vector<std::string>{" 5 "}));
    const ClassicLine line(args);
    EXPECT_EQ(line.valuesAfter(line.find("-tab")).firstArgument, 2);
}

TEST(ClassicLine, BlanksAfterTheOptionWordInItsArgumentGiveTheLinesWords)
{
    const std::vector<std::string> args = {"kova", "-tab a b", "c d"};
    EXPECT_EQ(valuesOf(args, "-tab"), (std::vector<std::string>{"a", "b", "c", "d"}));
    const ClassicLine line(args);
    EXPECT_EQ(line.valuesAfter(line.find("-tab")).firstArgument, -1);
}

TEST(ClassicLine, HiddenArgumentCountsOnlyAtItsStart)
{
    ClassicLine line({"kova", "-tab", "--err x -tau.tab", "-tau", "1"});
    line.hideInside(2);
    const char *tau = line.find("-tau");
    ASSERT_NE(tau, nullptr);
    EXPECT_EQ(line.valuesAfter(tau).words, std::vector<std::string>{"1"});
    EXPECT_NE(line.find("-err"), nullptr) << "the argument's own start still counts";
}

}  // namespace
