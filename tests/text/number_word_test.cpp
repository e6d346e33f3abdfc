// Which words are wholly a number, which only begin like one, and which are
// no number at all.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "fixtures.h"
#include "text/number_word.h"

namespace {

struct WordCase {
    std::string word;
    NumberWord kind;
};

std::ostream &operator<<(std::ostream &os, const WordCase &c)
{
    return os << '"' << c.word << '"';
}

const WordCase wordCases[] = {
    {"45000", NumberWord::Number},
    {"+1.5E+2", NumberWord::Number},
    {"-0", NumberWord::Number},
    {".5", NumberWord::Number},
    {"inf", NumberWord::Number},
    {"-Infinity", NumberWord::Number},
    {"nan", NumberWord::Number},
    {"1e50", NumberWord::Number},  // too large for a float: inf, as strtof reads it
    {" 5 ", NumberWord::Number},
    {"45,000", NumberWord::HalfRead},
    {"45k", NumberWord::HalfRead},
    {"1.93ms", NumberWord::HalfRead},
    {"20x", NumberWord::HalfRead},
    {"1e", NumberWord::HalfRead},
    {"info", NumberWord::HalfRead},
    {"5 6", NumberWord::HalfRead},
    {std::string("5\0"
                 "6",
                 3),
     NumberWord::HalfRead},
    {"", NumberWord::NotANumber},
    {"  ", NumberWord::NotANumber},
    {"-help", NumberWord::NotANumber},
    {"-noise", NumberWord::NotANumber},
    {"abc", NumberWord::NotANumber},
    {"-", NumberWord::NotANumber},
    {".", NumberWord::NotANumber},
};

class ReadNumberWord : public testing::TestWithParam<WordCase> {};

TEST_P(ReadNumberWord, SortsTheWord)
{
    const WordCase &c = GetParam();
    float value = -7.0f;
    EXPECT_EQ(readNumberWord(c.word, &value), c.kind);
    if (c.kind != NumberWord::Number) {
        EXPECT_EQ(value, -7.0f) << "only a whole number is stored";
    }
}

INSTANTIATE_TEST_SUITE_P(Words, ReadNumberWord, testing::ValuesIn(wordCases));

TEST(ReadNumberWordValue, IsStrtofsFloat)
{
    // Just above the midpoint between 1 and the next float: read through a
    // double it would round to 1.0f.
    const char *text = "1.000000059604644775390625001";
    float value = 0.0f;
    ASSERT_EQ(readNumberWord(text, &value), NumberWord::Number);
    EXPECT_TRUE(sameBits(value, std::strtof(text, nullptr)));
    EXPECT_EQ(value, std::nextafter(1.0f, 2.0f));

    ASSERT_EQ(readNumberWord("-0", &value), NumberWord::Number);
    EXPECT_TRUE(std::signbit(value));
}

}  // namespace
