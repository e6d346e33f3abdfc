// Where option words count in the joined line, and which words an option's
// values are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/classic_line.h"

namespace {

std::vector<std::string> valuesOf(const std::vector<std::string> &args, const char *option)
{
    const ClassicLine line(args);
    const char *found = line.find(option);
    return found != nullptr ? line.valuesAfter(found).words : std::vector<std::string>{"(none)"};
}

// An option word counts at the start of a word, after extra dashes, or at
// the end of the program's name; never inside a word.
TEST(ClassicLine, OptionWordsCountAtAWordStartOrAtTheEndOfTheProgramName)
{
    const std::vector<std::string> args = {"kova-err", "-tab", "ubq-tau.tab", "--tau", "1"};
    const struct {
        const char *option;
        std::vector<std::string> values;
    } cases[] = {
        {"-err", {"-tab", "ubq-tau.tab", "--tau", "1"}},
        {"-tab", {"ubq-tau.tab", "--tau", "1"}},
        {"-tau", {"1"}},  // not inside ubq-tau.tab
        {"-noise", {"(none)"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(valuesOf(args, c.option), c.values) << c.option;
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
    EXPECT_NE(line.find("-err"), nullptr) << "the argument's own start counts";
}

}  // namespace
