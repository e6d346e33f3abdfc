// The line reader: lines across its buffer's edges, NUL bytes, no final
// line feed, and a line too long to keep.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "reading/line_reader.h"
#include "run_kova.h"

namespace {

TEST(LineReader, ReturnsEveryLineWholeWithItsLineFeed)
{
    std::vector<std::string> lines = {"a\n",
                                      std::string(65535, 'b') + "\n",
                                      std::string(70000, 'c') + "\n",
                                      std::string("d\0e\n", 4),
                                      "\n",
                                      "last"};
    std::string all;
    for (const std::string &l : lines)
        all += l;
    TempDir dir;
    std::FILE *fp = std::fopen(dir.write("lines", all).c_str(), "r");
    ASSERT_NE(fp, nullptr);
    LineReader reader(fp);
    std::string got;
    for (const std::string &want : lines) {
        ASSERT_EQ(reader.next(got), LineReader::Result::Line);
        EXPECT_EQ(got, want);
    }
    EXPECT_EQ(reader.next(got), LineReader::Result::End);
    std::fclose(fp);
}

// Every line end kept with its line, whichever system wrote it, also where
// a CR LF straddles the buffer's edge; the byte-order mark is not a line's.
TEST(LineReader, EndsLinesAtLfCrLfAndCrAlone)
{
    const std::string edge(65535, 'e');  // its CR is the buffer's last byte
    const struct {
        const char *label;
        std::string content;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR alone", "VARS A\r 1 2\r 3 4", {"VARS A\r", " 1 2\r", " 3 4"}},
        {"CR LF", "VARS A\r\n 1 2\r\n", {"VARS A\r\n", " 1 2\r\n"}},
        {"mixed", "a\rb\r\nc\n\rd", {"a\r", "b\r\n", "c\n", "\r", "d"}},
        {"CR LF across the buffer's edge", edge + "\r\nx\n", {edge + "\r\n", "x\n"}},
        {"CR alone at the buffer's edge", edge + "\rx\n", {edge + "\r", "x\n"}},
        {"CR at the end", "a\r", {"a\r"}},
        {"byte-order mark", "\xef\xbb\xbfVARS A\n", {"VARS A\n"}},
        {"byte-order mark alone", "\xef\xbb\xbf", {}},
        {"a mark later is text", "a\n\xef\xbb\xbf\n", {"a\n", "\xef\xbb\xbf\n"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        std::FILE *fp = std::fopen(dir.write("lines", c.content).c_str(), "r");
        ASSERT_NE(fp, nullptr);
        LineReader reader(fp);
        std::string got;
        for (const std::string &want : c.lines) {
            ASSERT_EQ(reader.next(got), LineReader::Result::Line);
            EXPECT_EQ(got, want);
        }
        EXPECT_EQ(reader.next(got), LineReader::Result::End);
        std::fclose(fp);
    }
}

TEST(LineReader, TooLongLineIsReportedAndTheNextOneRead)
{
    // The longest line kept has maxLineLength characters before its line
    // feed, which does not count.
    TempDir dir;
    const std::string longest = std::string(LineReader::maxLineLength, 'y') + "\n";
    const std::string content =
        longest + std::string(LineReader::maxLineLength + 1, 'z') + "\nok\n";
    std::FILE *fp = std::fopen(dir.write("long", content).c_str(), "r");
    ASSERT_NE(fp, nullptr);
    LineReader reader(fp);
    std::string got;
    EXPECT_EQ(reader.next(got), LineReader::Result::Line);
    EXPECT_EQ(got, longest);
    EXPECT_EQ(reader.next(got), LineReader::Result::TooLong);
    EXPECT_LE(got.capacity(), LineReader::maxLineLength);
    EXPECT_EQ(reader.next(got), LineReader::Result::Line);
    EXPECT_EQ(got, "ok\n");
    std::fclose(fp);
}

}  // namespace
