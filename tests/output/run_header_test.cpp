// The header of the pictures: the delays, the program's words, and the
// fields as SVG.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/run_header.h"

TEST(RunHeader, DelaysInMilliseconds)
{
    EXPECT_EQ(delaysInMs({0.00193f, 0.00373f, 0.00722f}), "1.93, 3.73, 7.22 ms");
    EXPECT_EQ(delaysInMs({0.0015f, 0.012f, 0.0108f}), "1.5, 12, 10.8 ms");
}

// The words as given, each one shown whole: a blank or an empty word in
// quotes, control bytes as \xHH.
TEST(RunHeader, ProgramWords)
{
    const std::string version = std::string("kova ") + KOVA_VERSION;
    const struct {
        std::vector<std::string> words;
        std::string shown;
    } cases[] = {
        {{}, version},
        {{"-tab", "peaks.ser", "-noise", "45000"}, version + " -tab peaks.ser -noise 45000"},
        {{"-tab", "my data/peaks.ser"}, version + " -tab \"my data/peaks.ser\""},
        {{"--plot", ""}, version + " --plot \"\""},
        {{"-tab", "a\x1b[2Jb"}, version + " -tab a\\x1b[2Jb"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(programWords(c.words), c.shown);
}

// Every field a tspan of its own class; the text escaped for XML; empty
// fields left out, and with them an empty line.
TEST(RunHeader, FieldsAsSvg)
{
    RunHeader h;
    h.source = "table <peaks> & co";
    h.kind = "intensities: ratios to the first spectrum";
    h.delays = {"3 delays: 1.93, 3.73, 7.22 ms"};
    h.program = "kova 1.3.0 -tab x";
    const std::string svg = runHeaderSvg(h, 10, 18);
    EXPECT_EQ(svg.rfind("<g class=\"run-header\">", 0), 0u) << svg;
    EXPECT_NE(svg.find("<tspan class=\"run-source\">table &lt;peaks&gt; &amp; co</tspan>"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("<tspan class=\"run-kind\">"), std::string::npos);
    EXPECT_NE(svg.find("<tspan class=\"run-delays\">3 delays: 1.93, 3.73, 7.22 ms</tspan>"),
              std::string::npos);
    EXPECT_EQ(svg.find("run-noise"), std::string::npos);
    EXPECT_EQ(svg.find("run-counts"), std::string::npos);
    size_t lines = 0;
    for (size_t at = svg.find("<text"); at != std::string::npos; at = svg.find("<text", at + 1))
        ++lines;
    EXPECT_EQ(lines, 3u) << "source and kind, delays, program";
    EXPECT_GT(runHeaderHeight(h), 3 * 11);
    EXPECT_GT(runHeaderWidth(h), 6 * static_cast<int>(h.kind.size() + h.source.size()) / 2);
}
