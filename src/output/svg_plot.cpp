/*
 * Writes the fits picture: a run header, a legend of what the marks mean, the sequence plot, and
 * then a grid with one panel per reported fit, all on the shared scale of intensity over |A|.
 * writeFitsSvg first passes over the reported fits to learn whether any has noise bars, a chi2 or
 * a flag. It sizes the picture from that and from gridColumns, then writes each panel as soon as
 * it is built, so only one panel's text is held at a time. writeHistogramSvg draws a separate
 * figure: the fitted J values of simulated trials, binned around the 300 Hz reference.
 */
#include "output/svg_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "fit/record_points.h"
#include "fit/sine_model.h"
#include "output/fit_flags.h"
#include "output/plot_scale.h"
#include "output/run_header.h"
#include "output/sequence_plot.h"
#include "output/svg_text.h"
#include "text/text.h"

namespace {

// The picture's margin and the panels' geometry, in SVG user units
// (pixels). A panel's plot area is its box less the margins.
constexpr int margin = 10;
// Every panel is 200 x 130 pixels, and the grid places the panels edge to edge.
constexpr int panelWidth = 200;
constexpr int panelHeight = 130;
// These are the insets from a panel's box to its plot area. The 44 on top leaves room for the
// panel's three lines of text, at y 13, 25 and 37.
constexpr double plotLeft = 28, plotRight = 8, plotTop = 44, plotBottom = 18;
// The model curve is sampled at 65 points, i from 0 to 64 inclusive.
constexpr int curveSamples = 64;
constexpr int legendLine = 15;
constexpr int captionHeight = 24;
// The picture is never narrower than this, however few the columns.
constexpr int minimumWidth = 720;
// What stands above the grid in a typical picture, for choosing its columns.
constexpr int typicalTop = 90 + 2 * legendLine + sequencePlotHeight + captionHeight;
// Every panel's y-axis: intensity / |A| from -reach to reach; points beyond
// are drawn at its edge as triangles.
constexpr double reach = 1.25;

// The frame of a flagged panel, and the colour of its reasons.
constexpr const char *markColour = "#ff7f0e";
constexpr const char *reasonColour = "#d95f02";

// Frame, ticks with their numbers of one panel's plot area; its y ticks at
// -1, 0 and 1, where every fit reaches.
std::string panelAxes(const Axis &x, const Axis &y)
{
    std::string s = format("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" "
                           "fill=\"none\" stroke=\"#888\"/>\n",
                           x.from, y.to, x.to - x.from, y.from - y.to);
    for (const double v : tickValues(x.lo, x.hi)) {
        const double px = x.at(v);
        s += format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#888\"/>", px,
                    y.from, px, y.from + 3);
        s += format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\" font-size=\"9\">", px,
                    y.from + 12) +
             compactNumber(v, 6) + "</text>\n";
    }
    for (const double v : {-1.0, 0.0, 1.0}) {
        const double py = y.at(v);
        s += format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#888\"/>",
                    x.from - 3, py, x.from, py);
        s += format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\" font-size=\"9\">%g</text>\n",
                    x.from - 5, py + 3, v);
    }
    return s;
}

// Axis names for the y-axis every panel shares: the kind's intensity over |A|.
const char *yAxisName(NoiseKind kind)
{
    switch (kind) {
    case NoiseKind::FirstRatios:
        return "ratio to the first spectrum / |A|";
    case NoiseKind::ReferenceRatios:
        return "ratio to the reference / |A|";
    case NoiseKind::HeightUnits:
        return "height / |A|";
    }
    // Reached only for a kind value outside the three named ones.
    return "";
}

// Whether a peak's points have a noise to draw: as pointSigma, not where
// the S/N is 0 or not finite (no -noise).
bool noiseKnown(const FitRecord &r)
{
    return std::isfinite(r.snr) && r.snr != 0.0f;
}

const Precision *precisionAt(const std::vector<Precision> &precision, std::size_t k)
{
    // Precision is indexed by report position; an empty vector means there was no Monte Carlo, and
    // every lookup gives null.
    return precision.empty() ? nullptr : &precision[k];
}

// The panel's text: the label and J, then A and S/N, then the alias share
// (with the Monte Carlo) and chi2, each in orange words of class
// flag-reason where it flags the fit. With the Monte Carlo, J and A are
// rounded to their errors.
std::string panelText(const std::string &name, const FitRecord &r, const Precision *p, int points,
                      double cx)
{
    // The same flags that frame the panel decide which words are drawn in orange.
    const FitFlags flags = flagsOf(r, p, points);
    std::string first = name + "  J ";
    std::string second;
    if (p != nullptr) {
        const Rounded j = roundedToError(r.J, p->errJ, 3);
        const Rounded a = roundedToError(r.A, p->errA, 3);
        // The ± sign is a character reference, because the first two lines go into the SVG
        // unescaped; name arrives already escaped from panel().
        first += j.value + " &#177; " + j.error + " Hz";
        second = "A " + a.value + " &#177; " + a.error;
    } else {
        first += format("%.3f Hz", static_cast<double>(r.J));
        second = format("A %.3f", static_cast<double>(r.A));
    }
    second += format("  S/N %.1f", static_cast<double>(r.snr));
    // Each part of the third line is escaped here, unlike the parts of the first two lines.
    const auto item = [](const std::string &words, bool flagged) {
        if (!flagged)
            return "<tspan>" + xmlEscaped(words) + "</tspan>";
        return format("<tspan class=\"flag-reason\" fill=\"%s\" font-weight=\"bold\">",
                      reasonColour) +
               xmlEscaped(words) + "</tspan>";
    };
    std::string third;
    if (p != nullptr)
        third = item(aliasWords(p->alias), flags.alias);
    // An empty chi2 text adds nothing; with neither the Monte Carlo nor a chi2 text, the third
    // line is left out.
    const std::string chi2 = chi2Words(r, points, flags.chi2);
    if (!chi2.empty())
        third += (third.empty() ? "" : "  ") + item(chi2, flags.chi2);
    std::string s = format("<text class=\"title\" xml:space=\"preserve\" x=\"%.1f\" y=\"13\" "
                           "text-anchor=\"middle\" font-size=\"10.5\" font-weight=\"bold\">",
                           cx) +
                    first + "</text>\n" +
                    format("<text class=\"subtitle\" xml:space=\"preserve\" x=\"%.1f\" y=\"25\" "
                           "text-anchor=\"middle\" font-size=\"9\" fill=\"#444\">",
                           cx) +
                    second + "</text>\n";
    if (!third.empty())
        s += format("<text class=\"quality\" xml:space=\"preserve\" x=\"%.1f\" y=\"37\" "
                    "text-anchor=\"middle\" font-size=\"9\" fill=\"#444\">",
                    cx) +
             third + "</text>\n";
    return s;
}

// A point's bar of +/- one noise standard deviation, with caps.
std::string noiseBar(double px, double yLow, double yHigh)
{
    // Draws a vertical stroke between the two y values, then a 6-pixel cap across each end.
    return format("<path class=\"noise-bar\" d=\"M%.1f,%.1fV%.1fM%.1f,%.1fH%.1fM%.1f,%.1fH%.1f\" "
                  "stroke=\"#333\" fill=\"none\"/>\n",
                  px, yLow, yHigh, px - 3, yLow, px + 3, px - 3, yHigh, px + 3);
}

// Each point's noise, one per intensity; NaN where it is not known. The
// one place the picture asks the kind's noise model.
std::vector<double> pointSigmas(const FitRecord &r, int points, const std::vector<float> &tau,
                                NoiseKind kind, const float *ownSigma)
{
    const PeakNoise noise{r.A, r.J, r.height, r.snr, ownSigma};
    std::vector<double> sigma;
    // The list has as many entries as both tau and points allow, and that length also sets how
    // many points panel() draws.
    for (size_t k = 0; k < tau.size() && k < static_cast<size_t>(points); ++k)
        sigma.push_back(noiseKnown(r) ? pointSigma(kind, noise, tau, static_cast<int>(k)) : NAN);
    return sigma;
}

// What a panel's values are divided by: |A|, or 1 where A is 0 or not
// finite and there is nothing to divide by.
double scaleOf(const FitRecord &r)
{
    const double a = std::fabs(static_cast<double>(r.A));
    // With A of 0, or A not finite, the values are drawn as they are, without dividing.
    return a > 0.0 && std::isfinite(a) ? a : 1.0;
}

std::string panel(const Assignment &assignment, const FitRecord &r, const float *data, int points,
                  const Precision *p, const std::vector<float> &tau, NoiseKind kind,
                  const float *ownSigma, double x0, double y0)
{
    const std::string name = xmlEscaped(displayText(assignment));
    // Starts at 1e-9, so an empty or all-zero tau still gives a non-zero x range.
    double tauMax = 1e-9;
    for (const float t : tau)
        tauMax = std::max(tauMax, static_cast<double>(t));
    // Adds 15 % of room past the longest delay, so the last point does not sit on the frame.
    const double xMax = 1.15 * tauMax;
    const std::vector<double> sigma = pointSigmas(r, points, tau, kind, ownSigma);
    const double scale = scaleOf(r);

    // tau is in seconds and the axis in milliseconds, hence the factor 1e3 wherever a delay is
    // placed.
    const Axis x{0.0, xMax * 1e3, plotLeft, panelWidth - plotRight};
    // Pixel rows run downward, so -reach maps to the bottom of the plot and +reach to its top.
    const Axis y{-reach, reach, panelHeight - plotBottom, plotTop};
    const auto within = [](double v) { return std::max(-reach, std::min(reach, v)); };
    std::string s = format("<g class=\"panel\" id=\"assignment-%s\" "
                           "transform=\"translate(%.0f,%.0f)\">\n",
                           name.c_str(), x0, y0);
    if (flagsOf(r, p, points).any())
        s += format("<rect class=\"mark\" x=\"1.5\" y=\"1.5\" width=\"%d\" height=\"%d\" "
                    "fill=\"none\" stroke=\"%s\" stroke-width=\"3\"/>\n",
                    panelWidth - 3, panelHeight - 3, markColour);
    s += panelText(name, r, p, points, panelWidth / 2.0);
    s += panelAxes(x, y);
    s += format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#aaa\" "
                "stroke-dasharray=\"3,3\"/>\n",
                x.from, y.at(0.0), x.to, y.at(0.0));
    // A nonzero refit is marked with "normalised fit" at the top right of the plot area.
    if (r.refit != 0)
        s += format("<text class=\"refit\" x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\" "
                    "fill=\"#d95f02\" font-size=\"8\">normalised fit</text>\n",
                    x.to - 2, y.to + 9);
    std::string curve;
    // A non-finite A or J draws no curve, because the loop condition fails before the first
    // sample.
    for (int i = 0; i <= curveSamples && std::isfinite(r.A) && std::isfinite(r.J); ++i) {
        const double t = xMax * i / curveSamples;
        const double v = modelAt(r.A, r.J, t);
        // Curve values beyond ±reach are clipped to the edge, so the line runs along the frame
        // instead of leaving the panel.
        curve += format("%.1f,%.1f ", x.at(t * 1e3), y.at(within(v / scale)));
    }
    if (!curve.empty())
        s += "<polyline fill=\"none\" stroke=\"#1f77b4\" stroke-width=\"1.5\" points=\"" + curve +
             "\"/>\n";
    for (size_t k = 0; k < sigma.size(); ++k) {
        const double px = x.at(tau[k] * 1e3);
        const double d = data[k] / scale;
        const double bar = sigma[k] / scale;
        // The first of ratios to the first spectrum is exact: no bar.
        if (std::isfinite(bar) && bar > 0.0)
            s += noiseBar(px, y.at(within(d - bar)), y.at(within(d + bar)));
        // With reach 1.25, a value d of 1.3 gets an upward triangle at the top edge, and a value
        // of -2 gets a downward triangle at the bottom.
        if (std::fabs(d) <= reach) {
            s += format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"2.5\" fill=\"#d62728\"/>\n", px,
                        y.at(d));
        } else {
            // Off the shared scale: a triangle at the edge, pointing out.
            const double edge = y.at(within(d)), tip = d > 0 ? -5.0 : 5.0;
            s += format("<path class=\"off-scale\" d=\"M%.1f,%.1fL%.1f,%.1fL%.1f,%.1fZ\" "
                        "fill=\"#d62728\"/>\n",
                        px, edge + tip, px - 3.5, edge, px + 3.5, edge);
        }
    }
    return s + "</g>\n";
}

// What the picture's marks mean, a line each, above the sequence plot.
std::vector<std::string> legendLines(bool bars, bool marks, bool mc, NoiseKind kind)
{
    std::vector<std::string> lines;
    // The flag line appears only when a fit can be flagged, that is with the Monte Carlo or with a
    // chi2; its alias clause appears only with the Monte Carlo.
    if (marks)
        lines.push_back(
            std::string("flagged (orange frame, ring and words): ") +
            (mc ? "ALIAS above 5 % (Monte Carlo fits that found another J), or " : "") +
            "chi2 probability below 0.001 (the curve misses the points by more than the noise; "
            "dof = delays - 2)");
    if (bars)
        lines.push_back(std::string("bars: &#177; one standard deviation of the noise, as ") +
                        noiseKindWords(kind) + " have it");
    return lines;
}

std::string countsWords(const FitTable &fits, long flagged, long notFitted)
{
    const std::size_t n = fits.reported();
    // The peaks and lines take a plural "s" unless there is exactly one; the flagged count never
    // does.
    return format("%zu peak%s fitted, %ld flagged, %ld line%s not fitted", n, n == 1 ? "" : "s",
                  flagged, notFitted, notFitted == 1 ? "" : "s");
}

std::string noiseWords(float NOISE)
{
    // A NOISE of exactly 0 is read as meaning that no -noise was given.
    if (NOISE == 0.0f)
        return "no -noise: no S/N, noise bars or chi2";
    return format("noise %g (S/N = HEIGHT / %g)", static_cast<double>(NOISE),
                  static_cast<double>(NOISE));
}

}  // namespace

int gridColumns(int panels, int asked)
{
    // With no panels there is still one column, so the row arithmetic never divides by zero.
    if (panels < 1)
        return 1;
    // A requested count is kept but capped at the number of panels, so 3 panels asked into 5
    // columns get 3 columns.
    if (asked > 0)
        return std::min(asked, panels);
    // Otherwise the choice is the fewest columns that make the picture at least 1.6 times as wide
    // as it is tall, counting typicalTop above the grid and capped at maxAutoColumns.
    const int most = std::min(panels, maxAutoColumns);
    for (int c = 1; c < most; ++c) {
        const int rows = (panels + c - 1) / c;
        const double width = std::max(c * panelWidth + 2 * margin, minimumWidth);
        // For 12 panels, typicalTop is 444. Five columns give a width of 1020 against 1.6 x (444 +
        // 3 x 130) = 1334.4, which fails. Six columns give 1220 against 1126.4, which passes, when
        // maxAutoColumns is above 6.
        if (width >= 1.6 * (typicalTop + rows * panelHeight))
            return c;
    }
    // If no count passes, the most columns allowed are used.
    return most;
}

void writeFitsSvg(std::FILE *out, const FitTable &fits, const std::vector<Precision> &precision,
                  const std::vector<float> &tau, NoiseKind kind, const FitsPicture &picture)
{
    const int n = static_cast<int>(fits.reported());
    const int points = fits.points();
    // bars is set when some fit has a noise level, and rated when some fit has a chi2; both decide
    // which legend lines appear.
    bool bars = false, rated = false;
    long flagged = 0;
    for (std::size_t k = 0; k < fits.reported(); ++k) {
        const FitRecord &r = fits.reportedRecord(k);
        bars = bars || noiseKnown(r);
        rated = rated || !std::isnan(r.chi2);
        // This flag count is also what the header's counts line reports.
        flagged += flagsOf(r, precisionAt(precision, k), points).any() ? 1 : 0;
    }
    const bool mc = !precision.empty();

    RunHeader header;
    // With no source the header leaves the field out, so picture.what is never shown on its own.
    header.source = picture.source.empty() ? "" : picture.what + " " + picture.source;
    // An explicit --intensities wins over a reason given by the caller, and that reason wins over
    // the default words.
    const std::string why = picture.kindGiven         ? "--intensities"
                            : picture.kindWhy.empty() ? "told from the table"
                                                      : picture.kindWhy;
    header.kind = std::string("intensities: ") + noiseKindWords(kind) + " (" + why + ")";
    header.noise = noiseWords(picture.NOISE);
    header.delays = {format("%zu delays: ", tau.size()) + delaysInMs(tau)};
    header.counts = countsWords(fits, flagged, picture.notFitted);
    header.program = picture.program;
    // With no fits there is no legend, since nothing would carry a mark or a bar.
    const std::vector<std::string> legend =
        n == 0 ? std::vector<std::string>() : legendLines(bars, mc || rated, mc, kind);

    const int columns = gridColumns(n, picture.columns);
    // Uses ceiling division: 7 panels in 3 columns give 3 rows. No panels still reserve one row.
    const int rows = std::max(1, (n + columns - 1) / columns);
    int width = std::max(columns * panelWidth + 2 * margin, minimumWidth);
    width = std::max(width, runHeaderWidth(header));
    for (const std::string &line : legend)
        width = std::max(width, textWidth(line, 10) + 2 * margin + 24);
    const int legendTop = runHeaderHeight(header) + 12;
    const int sequenceTop = legendTop + static_cast<int>(legend.size()) * legendLine + 4;
    // With no fits, the sequence plot and its caption take no space.
    const int gridTop = sequenceTop + (n == 0 ? 0 : sequencePlotHeight + captionHeight);
    std::fputs(svgStart(width, gridTop + rows * panelHeight + margin, 10).c_str(), out);
    std::fputs(runHeaderSvg(header, margin, 18).c_str(), out);
    for (std::size_t i = 0; i < legend.size(); ++i) {
        const double y = legendTop + i * legendLine;
        // The orange swatch goes only beside the first line, which is the flag line whenever mc or
        // rated holds.
        const bool flags = i == 0 && (mc || rated);
        if (flags)
            std::fprintf(out,
                         "<rect class=\"legend-mark\" x=\"%d\" y=\"%.1f\" width=\"16\" "
                         "height=\"10\" fill=\"none\" stroke=\"%s\" stroke-width=\"3\"/>\n",
                         margin, y - 9, markColour);
        std::fprintf(out,
                     "<text class=\"legend\" xml:space=\"preserve\" x=\"%d\" y=\"%.1f\">%s"
                     "</text>\n",
                     margin + 24, y, legend[i].c_str());
    }
    // Without fits, the picture ends after the legend with a note.
    if (n == 0) {
        std::fprintf(out, "<text x=\"%d\" y=\"%d\">No assignment was fitted.</text>\n", margin,
                     sequenceTop + 14);
        std::fputs("</svg>\n", out);
        return;
    }
    writeSequencePlot(out, fits, precision, margin, sequenceTop, width - 2 * margin);
    // The caption sits 8 pixels above the grid, in the captionHeight band below the sequence plot.
    std::fprintf(out,
                 "<text class=\"grid-caption\" xml:space=\"preserve\" x=\"%d\" y=\"%d\" "
                 "font-size=\"11\"><tspan font-weight=\"bold\">The fits, on one scale:</tspan> "
                 "y-axis <tspan class=\"y-axis-name\">%s</tspan>, x-axis tau (ms); red dots "
                 "the intensities, the blue curve the fit A sin(pi J tau) / |A|</text>\n",
                 margin, gridTop - 8, yAxisName(kind));
    // Panel by panel: a table of any size needs the memory of one panel.
    for (int i = 0; i < n; ++i) {
        const double x0 = margin + (i % columns) * panelWidth;
        const double y0 = gridTop + (i / columns) * panelHeight;
        // reportOrder maps a report position to the table's own record index, which is what
        // hasOwnPoints and recordPoints take; the reported* accessors take the report position
        // instead.
        const std::size_t record = fits.reportOrder()[static_cast<std::size_t>(i)];
        // A peak present in every spectrum is drawn straight from the table's row of intensities,
        // with the shared tau and no noise of its own.
        if (!hasOwnPoints(fits, record)) {
            std::fputs(panel(fits.reportedAssignment(i), fits.reportedRecord(i),
                             fits.reportedIntensities(i), points, precisionAt(precision, i), tau,
                             kind, nullptr, x0, y0)
                           .c_str(),
                       out);
            continue;
        }
        // A peak missing from some spectra shows the points it has.
        const RecordPoints own = recordPoints(fits, record, tau);
        // own keeps the values and the tau alive until panel() returns, because the panel reads
        // them through a pointer and a reference.
        std::fputs(panel(fits.reportedAssignment(i), fits.reportedRecord(i), own.values.data(),
                         static_cast<int>(own.values.size()), precisionAt(precision, i), own.tau,
                         kind, own.ownNoise(), x0, y0)
                       .c_str(),
                   out);
    }
    std::fputs("</svg>\n", out);
}

namespace {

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

}  // namespace

void writeHistogramSvg(std::FILE *out, const std::vector<float> &fittedJ, float SN,
                       const std::vector<float> &tau, const std::string &program)
{
    // The 40 bins span the range of fitted J values, and that range always includes 299 to 301 Hz
    // around the 300 Hz reference.
    constexpr int width = 640, height = 400, bins = 40;
    constexpr double reference = 300.0;
    std::vector<double> js;
    // Non-finite fits are left out of the bins, but they are still counted in the title's number
    // of trials.
    for (const float j : fittedJ)
        if (std::isfinite(j))
            js.push_back(j);
    double lo = reference - 1.0, hi = reference + 1.0;
    for (const double j : js)
        lo = std::min(lo, j), hi = std::max(hi, j);
    std::vector<int> count(bins, 0);
    // The bin index is the value's fraction of the range times 40; the largest J gives exactly 40
    // and is folded into the last bin. With lo 299 and hi 301, a J of 300.6 falls in bin 32.
    for (const double j : js)
        ++count[std::min(bins - 1, static_cast<int>((j - lo) / (hi - lo) * bins))];
    // At least 1, so a histogram with no values still has a y range.
    const int most = std::max(1, *std::max_element(count.begin(), count.end()));

    RunHeader run;
    run.kind = "intensities: a simulated reference peak (A = 1, J = 300 Hz), noise relative to A";
    run.noise = format("S/N %g", static_cast<double>(SN));
    run.delays = {format("%zu delays: ", tau.size()) + delaysInMs(tau)};
    run.program = program;
    const int top = runHeaderHeight(run) + 10;
    const int wide = std::max(width, runHeaderWidth(run));
    // The plot area keeps the fixed 640 width even when the header widens the picture.
    const Axis x{lo, hi, 70.0, width - 20.0};
    const Axis y{0.0, most * 1.1, height - 50.0, 40.0};
    std::string s = svgStart(wide, top + height, 10) + runHeaderSvg(run, 10, 18) +
                    format("<g transform=\"translate(0,%d)\">\n", top);
    s += format("<text x=\"%.1f\" y=\"22\" text-anchor=\"middle\" font-size=\"13\">Fitted J of "
                "%g trials at S/N %.2f (reference J = 300 Hz)</text>\n",
                width / 2.0, static_cast<double>(fittedJ.size()), static_cast<double>(SN));
    for (int b = 0; b < bins; ++b) {
        // The bin edges are taken in data units and then converted to pixels; a bar's height is
        // the pixel distance from the bottom of the axis to its count.
        const double left = x.at(lo + (hi - lo) * b / bins);
        const double right = x.at(lo + (hi - lo) * (b + 1) / bins);
        s += format("<rect class=\"bin\" x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" "
                    "fill=\"#1f77b4\" stroke=\"white\"/>\n",
                    left, y.at(count[b]), right - left, y.from - y.at(count[b]));
    }
    s += axes(x, y, "J (Hz)", "trials");
    // Draws a red vertical line at the reference J, over the whole height of the plot area.
    s += format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#d62728\" "
                "stroke-width=\"2\"/>\n",
                x.at(reference), y.from, x.at(reference), y.to);
    s += format("<text x=\"%.1f\" y=\"%.1f\" fill=\"#d62728\">reference</text>\n",
                x.at(reference) + 4, y.to + 12);
    std::fputs(s.c_str(), out);
    std::fputs("</g>\n</svg>\n", out);
}
