/*
 * Draws the J-scan figure as SVG. writeScanSvg finds one J axis shared by every series and a
 * separate vertical scale for each panel, builds the run header, and frames both panels. It then
 * writes each series' error line and alias line in turn. frame() draws a panel's box and ticks,
 * line() draws one series in one panel, and top() sets a scale's upper limit. Everything up to the
 * series is gathered in one string and written before them.
 */
#include "output/scan_plot.h"

#include <algorithm>
#include <cmath>

#include "output/plot_scale.h"
#include "output/run_header.h"
#include "output/svg_text.h"
#include "text/text.h"

namespace {

constexpr int width = 800, height = 640;
constexpr double left = 90, right = 30;
// The two panels' pixel rows: ERR_J on top, ALIAS below.
constexpr double errTop = 60, errBottom = 300, aliasTop = 360, aliasBottom = 580;
// Series after the fourth reuse the colours in turn, so the fifth series gets the first colour.
const char *const colours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd"};

// Frame, ticks and their numbers, and the y axis's name.
std::string frame(const Axis &x, const Axis &y, const char *yName)
{
    std::string s = format("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" "
                           "fill=\"none\" stroke=\"#888\"/>\n",
                           x.from, y.to, x.to - x.from, y.from - y.to);
    for (const double v : tickValues(x.lo, x.hi))
        s += format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#888\"/>"
                    "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">",
                    x.at(v), y.from, x.at(v), y.from + 5, x.at(v), y.from + 21) +
             compactNumber(v, 6) + "</text>\n";
    for (const double v : tickValues(y.lo, y.hi))
        s += format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#ddd\"/>"
                    "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\">",
                    x.from, y.at(v), x.to, y.at(v), x.from - 6, y.at(v) + 5) +
             compactNumber(v, 3) + "</text>\n";
    const double mid = (y.from + y.to) / 2;
    s += format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\" transform=\"rotate(-90 %.1f "
                "%.1f)\">%s</text>\n",
                x.from - 60, mid, x.from - 60, mid, yName);
    return s;
}

// Draws one series in one panel as polylines with a dot at every finite value; alias shares are
// turned into percent first.
std::string line(const Axis &x, const Axis &y, const std::vector<ScanRow> &rows, bool alias,
                 const char *colour)
{
    std::string s;
    std::string points;
    // Closes the current polyline. It is called at each non-finite value and at the end, so a gap
    // splits the line instead of bridging it.
    auto flush = [&] {
        if (!points.empty())
            s += format("<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"2.5\" points=\"",
                        colour) +
                 points + "\"/>\n";
        points.clear();
    };
    for (const ScanRow &r : rows) {
        const double v =
            alias ? 100.0 * static_cast<double>(r.e.alias) : static_cast<double>(r.e.errJ);
        if (!std::isfinite(v)) {
            flush();
            continue;
        }
        points += format("%.1f,%.1f ", x.at(r.J), y.at(std::min(v, y.hi)));
        s += format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3\" fill=\"%s\"/>\n", x.at(r.J),
                    y.at(std::min(v, y.hi)), colour);
    }
    flush();
    return s;
}

// The top of a panel's scale: the largest finite value, with room.
double top(const std::vector<ScanSeries> &series, bool alias, double least)
{
    double most = least;
    for (const ScanSeries &d : series)
        for (const ScanRow &r : d.rows) {
            const double v =
                alias ? 100.0 * static_cast<double>(r.e.alias) : static_cast<double>(r.e.errJ);
            if (std::isfinite(v))
                most = std::max(most, v);
        }
    // The floor `least` gives a panel with only zeros, or with no finite values, a non-zero scale,
    // and the factor 1.1 leaves 10 % of room. For the alias panel the floor of 2 % puts the top at
    // 2.2 or above, so the 1 % line always falls inside that panel.
    return 1.1 * most;
}

}  // namespace

void writeScanSvg(std::FILE *out, const std::vector<ScanSeries> &series, float SN,
                  const std::string &program)
{
    double lo = INFINITY, hi = -INFINITY;
    for (const ScanSeries &d : series)
        for (const ScanRow &r : d.rows)
            lo = std::min(lo, r.J), hi = std::max(hi, r.J);
    // With no rows, lo stays +inf and the axis becomes -1 to 1. With a single J of 50, the axis
    // becomes 49 to 51.
    if (!(lo < hi))
        lo = (std::isfinite(lo) ? lo : 0.0) - 1.0, hi = lo + 2.0;
    const Axis x{lo, hi, left, width - right};
    // An Axis gives its pixel rows bottom first, then top, so larger values are drawn higher.
    const Axis err{0.0, top(series, false, 1e-3), errBottom, errTop};
    const Axis alias{0.0, top(series, true, 2.0), aliasBottom, aliasTop};

    RunHeader run;
    run.kind = "intensities: a simulated reference peak (A = 1) at each J, noise relative to A";
    run.noise = format("S/N %g", static_cast<double>(SN));
    for (const ScanSeries &d : series)
        run.delays.push_back((d.name.empty() ? "" : d.name + ", ") +
                             format("%zu delays: ", d.delays.size()) + delaysInMs(d.delays));
    run.program = program;
    // The plot is moved down below the header, 6 pixels further than the header's own height.
    const int top = runHeaderHeight(run) + 6;
    std::string s = svgStart(std::max(width, runHeaderWidth(run)), top + height, 15) +
                    runHeaderSvg(run, 10, 18) + format("<g transform=\"translate(0,%d)\">\n", top);
    s += format("<text x=\"%.1f\" y=\"30\" text-anchor=\"middle\" font-size=\"18\">Error of J "
                "and alias share against J at S/N %.2f</text>\n",
                width / 2.0, static_cast<double>(SN));
    s += frame(x, err, "ERR_J (Hz)");
    s += frame(x, alias, "ALIAS (%)");
    // Draws the dashed 1 % line across the ALIAS panel and labels it just above its right end.
    s += format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#888\" "
                "stroke-dasharray=\"6,4\"/>\n",
                x.from, alias.at(1.0), x.to, alias.at(1.0));
    s += format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\" fill=\"#666\">1 %%</text>\n",
                x.to - 4, alias.at(1.0) - 4);
    s += format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">J (Hz)</text>\n",
                (x.from + x.to) / 2, aliasBottom + 45);
    // Written before the series, so each series' strings can be built, written and released one at
    // a time.
    std::fputs(s.c_str(), out);
    for (std::size_t i = 0; i < series.size(); ++i) {
        const char *colour = colours[i % 4];
        std::fputs(line(x, err, series[i].rows, false, colour).c_str(), out);
        std::fputs(line(x, alias, series[i].rows, true, colour).c_str(), out);
        // Legend entries stack 22 pixels apart at the top left of the ERR_J panel; a single series
        // gets no legend.
        if (series.size() > 1)
            std::fprintf(out,
                         "<rect x=\"%.1f\" y=\"%.1f\" width=\"24\" height=\"4\" fill=\"%s\"/>"
                         "<text x=\"%.1f\" y=\"%.1f\">%s</text>\n",
                         x.from + 12, errTop + 18 + 22 * i, colour, x.from + 42,
                         errTop + 24 + 22 * i, series[i].name.c_str());
    }
    std::fputs("</g>\n</svg>\n", out);
}
