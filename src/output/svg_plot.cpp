#include "output/svg_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "fit/fit.h"
#include "fit/sine_model.h"
#include "output/plot_scale.h"
#include "precision/fit_quality.h"
#include "text/text.h"

namespace {

// Panel geometry, in SVG user units (pixels).
constexpr int panelWidth = 260;
constexpr int panelHeight = 196;
constexpr int columns = 5;
constexpr double plotLeft = 52, plotRight = 12, plotTop = 46, plotBottom = 32;
constexpr int curveSamples = 96;
constexpr int legendHeight = 24;

// The frame of a panel that needs a second look, and the alias share above
// which it does.
constexpr const char *markColour = "#ff7f0e";
constexpr float maxAlias = 0.05f;

std::string header(int width, int height)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
           std::to_string(width) + " " + std::to_string(height) +
           "\" font-family=\"sans-serif\" font-size=\"10\">\n"
           "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
}

// Frame, ticks with labels, and axis names of one plot area.
std::string axes(const Axis &x, const Axis &y, const char *xName, const char *yName)
{
    std::string s = format("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" "
                           "fill=\"none\" stroke=\"#888\"/>\n",
                           x.from, y.to, x.to - x.from, y.from - y.to);
    for (const double v : tickValues(x.lo, x.hi)) {
        const double px = x.at(v);
        s += format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#888\"/>", px,
                    y.from, px, y.from + 3);
        s += format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">", px, y.from + 13) +
             compactNumber(v, 6) + "</text>\n";
    }
    for (const double v : tickValues(y.lo, y.hi)) {
        const double py = y.at(v);
        s += format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#888\"/>",
                    x.from - 3, py, x.from, py);
        s += format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\">", x.from - 5, py + 3.5) +
             compactNumber(v, 3) + "</text>\n";
    }
    s += format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">", (x.from + x.to) / 2,
                y.from + 27) +
         xName + "</text>\n";
    s += format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\" transform=\"rotate(-90 %.1f "
                "%.1f)\">",
                x.from - 40, (y.from + y.to) / 2, x.from - 40, (y.from + y.to) / 2) +
         yName + "</text>\n";
    return s;
}

double model(const FitRecord &r, double tauSeconds)
{
    return modelAt(r.A, r.J, tauSeconds);
}

// A label as SVG text: labels may hold the characters XML gives a meaning.
std::string xmlEscaped(const std::string &text)
{
    std::string s;
    for (const char c : text) {
        switch (c) {
        case '&':
            s += "&amp;";
            break;
        case '<':
            s += "&lt;";
            break;
        case '>':
            s += "&gt;";
            break;
        case '"':
            s += "&quot;";
            break;
        case '\'':
            s += "&apos;";
            break;
        default:
            s += c;
        }
    }
    return s;
}

// Whether a peak's points have a noise to draw: as pointSigma, not where
// the S/N is 0 or not finite (no -noise).
bool noiseKnown(const FitRecord &r)
{
    return std::isfinite(r.snr) && r.snr != 0.0f;
}

// Whether a fit misses its points by more than the noise allows.
bool mismatched(const FitRecord &r, int points)
{
    return chiSquareProbability(r.chi2, fitDegreesOfFreedom(points)) < mismatchProbability;
}

// A panel is framed when its fit needs a second look: more than 5 % of its
// trials found another J, or its chi2 is unlikely under the noise.
bool marked(const Precision *p, const FitRecord &r, int points)
{
    return (p != nullptr && p->alias > maxAlias) || mismatched(r, points);
}

std::string markLegend(bool mc)
{
    return std::string(mc ? "ALIAS above 5 % (Monte Carlo fits that found another J), or " : "") +
           "chi2 probability below 0.001 (the curve misses the points by more than the noise)";
}

// The first line names the peak and gives J; with the Monte Carlo, J and A
// are rounded to their errors, and the alias share is always shown. The
// second line's items are joined as they come.
std::string panelTitle(const std::string &name, const FitRecord &r, const Precision *p, double cx,
                       double y)
{
    std::string first = name + "  J ";
    std::vector<std::string> items;
    if (p != nullptr) {
        const Rounded j = roundedToError(r.J, p->errJ, 3);
        const Rounded a = roundedToError(r.A, p->errA, 3);
        first += j.value + " &#177; " + j.error + " Hz" +
                 format("  alias %.1f %%", 100.0 * static_cast<double>(p->alias));
        items.push_back("A " + a.value + " &#177; " + a.error);
    } else {
        first += format("%.3f Hz", static_cast<double>(r.J));
        items.push_back(format("A %.3f", static_cast<double>(r.A)));
    }
    items.push_back(format("S/N %.1f", static_cast<double>(r.snr)));
    if (std::isfinite(r.chi2))
        items.push_back(format("chi2 %.3g", static_cast<double>(r.chi2)));
    std::string second;
    for (const std::string &item : items)
        second += (second.empty() ? "" : "  ") + item;
    return format("<text class=\"title\" xml:space=\"preserve\" x=\"%.1f\" y=\"%.1f\" "
                  "text-anchor=\"middle\" "
                  "font-size=\"11\" font-weight=\"bold\">",
                  cx, y) +
           first + "</text>\n" +
           format("<text class=\"subtitle\" xml:space=\"preserve\" x=\"%.1f\" y=\"%.1f\" "
                  "text-anchor=\"middle\" "
                  "fill=\"#444\">",
                  cx, y + 13) +
           second + "</text>\n";
}

// A point's bar of +/- one noise standard deviation, with caps.
std::string noiseBar(double px, double yLow, double yHigh)
{
    return format("<path class=\"noise-bar\" d=\"M%.1f,%.1fV%.1fM%.1f,%.1fH%.1fM%.1f,%.1fH%.1f\" "
                  "stroke=\"#333\" fill=\"none\"/>\n",
                  px, yLow, yHigh, px - 3.5, yLow, px + 3.5, px - 3.5, yHigh, px + 3.5);
}

// Each point's noise, one per intensity; NaN where it is not known.
std::vector<double> pointSigmas(const FitRecord &r, int points, const std::vector<float> &tau,
                                NoiseKind kind)
{
    const PeakNoise noise{r.A, r.J, r.height, r.snr};
    std::vector<double> sigma;
    for (size_t k = 0; k < tau.size() && k < static_cast<size_t>(points); ++k)
        sigma.push_back(noiseKnown(r) ? pointSigma(kind, noise, tau, static_cast<int>(k)) : NAN);
    return sigma;
}

std::string panel(const Assignment &assignment, const FitRecord &r, const float *data, int points,
                  const Precision *p, const std::vector<float> &tau, NoiseKind kind, double x0,
                  double y0)
{
    const std::string name = xmlEscaped(displayText(assignment));
    double tauMax = 1e-9;
    for (const float t : tau)
        tauMax = std::max(tauMax, static_cast<double>(t));
    const double xMax = 1.15 * tauMax;
    const std::vector<double> sigma = pointSigmas(r, points, tau, kind);

    // The intensity range holds the points with their bars, the drawn
    // curve and zero.
    double lo = 0.0, hi = 0.0;
    std::vector<double> curve;
    for (int i = 0; i <= curveSamples; ++i)
        curve.push_back(model(r, xMax * i / curveSamples));
    const bool curveDrawn =
        std::all_of(curve.begin(), curve.end(), [](double v) { return std::isfinite(v); });
    for (const double v : curveDrawn ? curve : std::vector<double>())
        lo = std::min(lo, v), hi = std::max(hi, v);
    for (size_t k = 0; k < static_cast<size_t>(points); ++k) {
        const double d = data[k];
        const double bar = k < sigma.size() && std::isfinite(sigma[k]) ? sigma[k] : 0.0;
        lo = std::min(lo, d - bar), hi = std::max(hi, d + bar);
    }
    if (hi - lo <= 0.0)
        hi = lo + 1.0;
    const double pad = 0.08 * (hi - lo);

    const Axis x{0.0, xMax * 1e3, x0 + plotLeft, x0 + panelWidth - plotRight};
    const Axis y{lo - pad, hi + pad, y0 + panelHeight - plotBottom, y0 + plotTop};
    std::string s = "<g class=\"panel\" id=\"assignment-" + name + "\">\n";
    if (marked(p, r, static_cast<int>(tau.size())))
        s += format("<rect class=\"mark\" x=\"%.1f\" y=\"%.1f\" width=\"%d\" height=\"%d\" "
                    "fill=\"none\" stroke=\"%s\" stroke-width=\"3\"/>\n",
                    x0 + 2, y0 + 2, panelWidth - 4, panelHeight - 4, markColour);
    s += panelTitle(name, r, p, x0 + panelWidth / 2.0, y0 + 16);
    if (r.refit != 0)
        s += format("<text class=\"refit\" x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\" "
                    "fill=\"#d95f02\" font-size=\"9\">normalised fit</text>\n",
                    x.to - 3, y.to + 10);
    s += axes(x, y, "tau (ms)", "intensity");
    s += format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#aaa\" "
                "stroke-dasharray=\"3,3\"/>\n",
                x.from, y.at(0.0), x.to, y.at(0.0));
    if (curveDrawn) {
        s += "<polyline fill=\"none\" stroke=\"#1f77b4\" stroke-width=\"1.5\" points=\"";
        for (int i = 0; i <= curveSamples; ++i)
            s += format("%.1f,%.1f ", x.at(xMax * 1e3 * i / curveSamples), y.at(curve[i]));
        s += "\"/>\n";
    }
    for (size_t k = 0; k < sigma.size(); ++k) {
        const double px = x.at(tau[k] * 1e3);
        const double d = data[k];
        // The first of ratios to the first spectrum is exact: no bar.
        if (std::isfinite(sigma[k]) && sigma[k] > 0.0)
            s += noiseBar(px, y.at(d - sigma[k]), y.at(d + sigma[k]));
        s += format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3\" fill=\"#d62728\"/>\n", px, y.at(d));
    }
    return s + "</g>\n";
}

// What the picture's marks mean, in one line above the panels: its SVG
// and the width it needs. Empty when nothing in it needs explaining.
struct Legend {
    std::string svg;
    int width = 0;
};

Legend legend(bool bars, bool marks, bool mc)
{
    Legend l;
    std::vector<std::string> items;
    int textX = 10;
    if (marks) {
        l.svg = format("<rect class=\"legend-mark\" x=\"10\" y=\"7\" width=\"16\" height=\"11\" "
                       "fill=\"none\" stroke=\"%s\" stroke-width=\"3\"/>\n",
                       markColour);
        textX = 32;
        items.push_back(markLegend(mc));
    }
    if (bars)
        items.push_back("bars: &#177; one standard deviation of the noise");
    if (items.empty())
        return l;
    std::string text;
    for (const std::string &item : items)
        text += (text.empty() ? "" : "     ") + item;
    l.svg += format("<text class=\"legend\" xml:space=\"preserve\" x=\"%d\" y=\"16\">", textX) +
             text + "</text>\n";
    // Some 6 pixels a character at font size 10; the entity is one.
    const size_t entities = std::count(text.begin(), text.end(), '&');
    l.width = textX + 6 * static_cast<int>(text.size() - 5 * entities) + 10;
    return l;
}

}  // namespace

void writeFitsSvg(std::FILE *out, const FitTable &fits, const std::vector<Precision> &precision,
                  const std::vector<float> &tau, NoiseKind kind)
{
    const int n = static_cast<int>(fits.reported());
    const int cols = std::max(1, std::min(columns, n));
    const int rows = std::max(1, (n + columns - 1) / columns);
    const std::vector<std::uint32_t> &order = fits.reportOrder();
    const bool bars = std::any_of(order.begin(), order.end(),
                                  [&](std::uint32_t i) { return noiseKnown(fits.record(i)); });
    const bool rated = std::any_of(order.begin(), order.end(), [&](std::uint32_t i) {
        return std::isfinite(fits.record(i).chi2);
    });
    const bool mc = !precision.empty();
    const Legend explained = n == 0 ? Legend() : legend(bars, mc || rated, mc);
    const int top = explained.svg.empty() ? 0 : legendHeight;
    std::fputs(
        header(std::max(cols * panelWidth, explained.width), top + rows * panelHeight).c_str(),
        out);
    std::fputs(explained.svg.c_str(), out);
    if (n == 0)
        std::fputs("<text x=\"10\" y=\"30\">No assignment was fitted.</text>\n", out);
    // Panel by panel: a table of any size needs the memory of one panel.
    for (int i = 0; i < n; ++i)
        std::fputs(panel(fits.reportedAssignment(i), fits.reportedRecord(i),
                         fits.reportedIntensities(i), fits.points(),
                         precision.empty() ? nullptr : &precision[i], tau, kind,
                         (i % columns) * panelWidth, top + (i / columns) * panelHeight)
                       .c_str(),
                   out);
    std::fputs("</svg>\n", out);
}

void writeHistogramSvg(std::FILE *out, const std::vector<float> &fittedJ, float snr)
{
    constexpr int width = 640, height = 400, bins = 40;
    constexpr double reference = 300.0;
    std::vector<double> js;
    for (const float j : fittedJ)
        if (std::isfinite(j))
            js.push_back(j);
    double lo = reference - 1.0, hi = reference + 1.0;
    for (const double j : js)
        lo = std::min(lo, j), hi = std::max(hi, j);
    std::vector<int> count(bins, 0);
    for (const double j : js)
        ++count[std::min(bins - 1, static_cast<int>((j - lo) / (hi - lo) * bins))];
    const int most = std::max(1, *std::max_element(count.begin(), count.end()));

    const Axis x{lo, hi, 70.0, width - 20.0};
    const Axis y{0.0, most * 1.1, height - 50.0, 40.0};
    std::string s = header(width, height);
    s += format("<text x=\"%.1f\" y=\"22\" text-anchor=\"middle\" font-size=\"13\">Fitted J of "
                "%g trials at S/N %.2f (reference J = 300 Hz)</text>\n",
                width / 2.0, static_cast<double>(fittedJ.size()), static_cast<double>(snr));
    for (int b = 0; b < bins; ++b) {
        const double left = x.at(lo + (hi - lo) * b / bins);
        const double right = x.at(lo + (hi - lo) * (b + 1) / bins);
        s += format("<rect class=\"bin\" x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" "
                    "fill=\"#1f77b4\" stroke=\"white\"/>\n",
                    left, y.at(count[b]), right - left, y.from - y.at(count[b]));
    }
    s += axes(x, y, "J (Hz)", "trials");
    s += format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#d62728\" "
                "stroke-width=\"2\"/>\n",
                x.at(reference), y.from, x.at(reference), y.to);
    s += format("<text x=\"%.1f\" y=\"%.1f\" fill=\"#d62728\">reference</text>\n",
                x.at(reference) + 4, y.to + 12);
    std::fputs(s.c_str(), out);
    std::fputs("</svg>\n", out);
}
