/*
 * Builds the run header drawn above each picture. lines() groups the non-empty RunHeader fields
 * into lines, and the SVG, height and width functions each call it again, so all three work from
 * the same lines. The width is estimated by measuring the escaped text at the header's font size.
 */
#include "output/run_header.h"

#include <algorithm>
#include <cstdio>

#include "output/svg_text.h"
#include "text/shown_text.h"
#include "text/text.h"

namespace {

constexpr int lineHeight = 15;
constexpr int headerFont = 11;
const char *const gap = "     ";

struct Field {
    const char *name;
    // Points into the RunHeader passed to lines(), so a Field must not outlive that header.
    const std::string *text;
};

// The header's lines, each a list of fields: what was read and how it is
// taken, the delays (one line each set), the outcome, the program.
std::vector<std::vector<Field>> lines(const RunHeader &h)
{
    std::vector<std::vector<Field>> all;
    std::vector<Field> first;
    for (const Field f :
         {Field{"source", &h.source}, Field{"kind", &h.kind}, Field{"noise", &h.noise}})
        if (!f.text->empty())
            first.push_back(f);
    // If source, kind and noise are all empty, no first line is drawn at all.
    if (!first.empty())
        all.push_back(first);
    for (const std::string &d : h.delays)
        all.push_back({Field{"delays", &d}});
    if (!h.counts.empty())
        all.push_back({Field{"counts", &h.counts}});
    if (!h.program.empty())
        all.push_back({Field{"program", &h.program}});
    return all;
}

}  // namespace

std::string delaysInMs(const std::vector<float> &tau)
{
    std::string s;
    for (const float t : tau)
        s += (s.empty() ? "" : ", ") + format("%g", 1e3 * static_cast<double>(t));
    return s + " ms";
}

std::string programWords(const std::vector<std::string> &words)
{
    std::string s = std::string("kova ") + KOVA_VERSION;
    for (const std::string &word : words) {
        // An empty word or one with a space is put in double quotes, so it still shows as a single
        // word.
        const bool quoted = word.empty() || word.find(' ') != std::string::npos;
        s += " " + std::string(quoted ? "\"" : "") + quoteName(word) + (quoted ? "\"" : "");
    }
    return s;
}

std::string runHeaderSvg(const RunHeader &header, double x, double y)
{
    std::string s = "<g class=\"run-header\">\n";
    double at = y;
    for (const std::vector<Field> &line : lines(header)) {
        s += format("<text xml:space=\"preserve\" x=\"%.1f\" y=\"%.1f\" font-size=\"%d\">", x, at,
                    headerFont);
        for (size_t i = 0; i < line.size(); ++i)
            s += (i == 0 ? "" : gap) + std::string("<tspan class=\"run-") + line[i].name + "\">" +
                 xmlEscaped(*line[i].text) + "</tspan>";
        s += "</text>\n";
        at += lineHeight;
    }
    return s + "</g>\n";
}

int runHeaderHeight(const RunHeader &header)
{
    // Adds 8 pixels below the last line, so a header with no lines is 8 pixels high.
    return static_cast<int>(lines(header).size()) * lineHeight + 8;
}

int runHeaderWidth(const RunHeader &header)
{
    int widest = 0;
    for (const std::vector<Field> &line : lines(header)) {
        std::string text;
        for (const Field &f : line)
            text += (text.empty() ? "" : gap) + xmlEscaped(*f.text);
        widest = std::max(widest, textWidth(text, headerFont));
    }
    // Measures the escaped text, as it is written into the SVG, and adds 20 pixels.
    return widest + 20;
}
