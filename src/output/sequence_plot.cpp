/*
 * Places each reported fit along the sequence and draws its J against its residue number.
 * sequencePlaceOf reads a residue number and an atom out of an assignment. extentOf makes a first
 * pass over the reported fits to find the axis ranges, the atoms that get a colour of their own,
 * and how many labels cannot be placed. writeSequencePlot then draws the axes and the legend, and
 * makes a second pass that writes each point straight to the file. Both passes call
 * sequencePlaceOf on the same records, so colours and positions agree.
 */
#include "output/sequence_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "output/fit_flags.h"
#include "output/plot_scale.h"
#include "output/svg_text.h"
#include "text/text.h"

namespace {

constexpr double plotLeft = 64, plotRight = 24, plotTop = 30, plotBottom = 44;
// The number of atoms that get a colour of their own, one for each entry of colours.
constexpr std::size_t namedAtoms = 6;
const char *const colours[] = {"#1f77b4", "#2ca02c", "#9467bd", "#8c564b", "#17becf", "#7f7f7f"};
const char *const otherColour = "#bcbd22";
constexpr const char *flagColour = "#ff7f0e";

const Precision *precisionAt(const std::vector<Precision> &precision, std::size_t k)
{
    // An empty precision means there was no Monte Carlo, and every lookup gives null. Otherwise
    // precision is indexed by report position and needs one entry for each reported fit.
    return precision.empty() ? nullptr : &precision[k];
}

// The point's error of J: ERR_J where the Monte Carlo gave one, else none.
double errorOf(const Precision *p)
{
    // A missing or non-finite ERR_J counts as 0, so it neither widens the J range nor draws a bar.
    return p != nullptr && std::isfinite(p->errJ) ? static_cast<double>(p->errJ) : 0.0;
}

// The atoms with a colour of their own and how the points span the plot.
struct Extent {
    std::vector<std::string> atoms;
    bool otherAtoms = false;
    // Each range starts empty, at +inf and -inf, so the first placed point sets both ends. If
    // nothing is placed the ranges stay empty, and writeSequencePlot checks for that.
    double residueLo = INFINITY, residueHi = -INFINITY;
    double jLo = INFINITY, jHi = -INFINITY;
    std::size_t unplaced = 0;
};

Extent extentOf(const FitTable &fits, const std::vector<Precision> &precision)
{
    Extent e;
    std::vector<std::string> seen;
    for (std::size_t k = 0; k < fits.reported(); ++k) {
        const SequencePlace place = sequencePlaceOf(fits.reportedAssignment(k));
        if (!place.placed) {
            ++e.unplaced;
            continue;
        }
        e.residueLo = std::min(e.residueLo, place.residue);
        e.residueHi = std::max(e.residueHi, place.residue);
        const double J = fits.reportedRecord(k).J;
        const double err = errorOf(precisionAt(precision, k));
        e.jLo = std::min(e.jLo, J - err);
        e.jHi = std::max(e.jHi, J + err);
        // Up to 24 distinct atoms are kept, in the order they are met. The six named atoms are the
        // alphabetically first of those 24, not of every atom in the table.
        if (std::find(seen.begin(), seen.end(), place.atom) == seen.end()) {
            // Bounded: a table of many atoms keeps the first few and a flag.
            if (seen.size() < 4 * namedAtoms)
                seen.push_back(place.atom);
            else
                e.otherAtoms = true;
        }
    }
    std::sort(seen.begin(), seen.end());
    // More than six distinct atoms means some fall into the extra series: eight atoms give six
    // colours plus "other atoms".
    e.otherAtoms = e.otherAtoms || seen.size() > namedAtoms;
    seen.resize(std::min(seen.size(), namedAtoms));
    e.atoms = seen;
    return e;
}

std::string jTitle(const FitRecord &r, const Precision *p)
{
    // Without the Monte Carlo, J is shown to three decimals; with it, J and its error are rounded
    // together by roundedToError.
    if (p == nullptr)
        return format("J %.3f Hz", static_cast<double>(r.J));
    const Rounded j = roundedToError(r.J, p->errJ, 3);
    return "J " + j.value + " &#177; " + j.error + " Hz";
}

std::string atomName(const std::string &atom)
{
    return atom.empty() ? "no atom" : xmlEscaped(atom);
}

}  // namespace

SequencePlace sequencePlaceOf(const Assignment &a)
{
    SequencePlace place;
    if (!a.isLabel) {
        place.placed = true;
        place.residue = a.number;
        return place;
    }
    const std::string &label = a.label;
    const std::size_t start =
        std::find_if(label.begin(), label.end(), isDecimalDigit) - label.begin();
    if (start == label.size())
        return place;
    std::size_t end = start;
    while (end < label.size() && isDecimalDigit(label[end]))
        ++end;
    place.placed = true;
    place.residue = std::strtod(label.substr(start, end - start).c_str(), nullptr);
    // find returns npos when there is no '-', and substr then takes the rest of the label. So
    // "M1CA" gives the atom CA, and "L10-1" gives an empty atom because the '-' follows the digits
    // directly.
    place.atom = label.substr(end, label.find('-', end) - end);
    return place;
}

void writeSequencePlot(std::FILE *out, const FitTable &fits,
                       const std::vector<Precision> &precision, double x0, double y0, int width)
{
    const Extent e = extentOf(fits, precision);
    const std::size_t series = e.atoms.size() + (e.otherAtoms ? 1 : 0);
    // With no placed point the residue range stays empty (+inf above -inf), so a note is written
    // in place of the plot.
    if (!(e.residueLo <= e.residueHi)) {
        std::fprintf(out,
                     "<text x=\"%.1f\" y=\"%.1f\">No assignment has a residue number to place "
                     "along the sequence.</text>\n",
                     x0 + plotLeft, y0 + plotTop + 20);
        return;
    }
    // J is padded by 6 % of its span, but by at least 1 Hz, so fits that all have the same J still
    // get a range. For J from 10 to 60 Hz the padding is 3 Hz.
    const double jPad = std::max(0.06 * (e.jHi - e.jLo), 1.0);
    // One residue of room on each side keeps the points at either end inside the frame.
    const Axis x{e.residueLo - 1.0, e.residueHi + 1.0, x0 + plotLeft, x0 + width - plotRight};
    const Axis y{e.jLo - jPad, e.jHi + jPad, y0 + sequencePlotHeight - plotBottom, y0 + plotTop};

    std::string s = format("<g class=\"sequence-plot\">\n<text x=\"%.1f\" y=\"%.1f\" "
                           "font-size=\"13\" font-weight=\"bold\">J along the sequence",
                           x.from, y0 + 16);
    s += precision.empty() ? "" : " (J &#177; ERR_J)";
    s += "</text>\n";
    s += format("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"none\" "
                "stroke=\"#888\"/>\n",
                x.from, y.to, x.to - x.from, y.from - y.to);
    for (const double v : tickValues(x.lo, x.hi))
        s += format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#888\"/>"
                    "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">",
                    x.at(v), y.from, x.at(v), y.from + 4, x.at(v), y.from + 15) +
             compactNumber(v, 7) + "</text>\n";
    for (const double v : tickValues(y.lo, y.hi))
        s += format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#eee\"/>"
                    "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\">",
                    x.from, y.at(v), x.to, y.at(v), x.from - 5, y.at(v) + 3.5) +
             compactNumber(v, 5) + "</text>\n";
    s += format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">residue number</text>\n",
                (x.from + x.to) / 2, y.from + 32);
    const double mid = (y.from + y.to) / 2;
    s += format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\" transform=\"rotate(-90 %.1f "
                "%.1f)\">J (Hz)</text>\n",
                x.from - 48, mid, x.from - 48, mid);
    // The series' legend, along the top edge, right-aligned.
    std::string legend;
    double at = x.to;
    // Built from right to left, starting at the frame's right edge. Each entry steps left by its
    // text width plus 22 pixels for the dot and the space, so the last series ends up rightmost.
    // With a single series the legend is built but not used.
    for (std::size_t i = series; i-- > 0;) {
        const std::string name = i < e.atoms.size() ? atomName(e.atoms[i]) : "other atoms";
        const char *colour = i < e.atoms.size() ? colours[i] : otherColour;
        at -= textWidth(name, 10) + 22;
        legend += format("<circle class=\"series\" cx=\"%.1f\" cy=\"%.1f\" r=\"3.5\" fill=\"%s\"/>"
                         "<text x=\"%.1f\" y=\"%.1f\">",
                         at + 6, y0 + 12.5, colour, at + 13, y0 + 16) +
                  name + "</text>\n";
    }
    if (series > 1)
        s += legend;
    if (e.unplaced > 0)
        s += format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\" fill=\"#444\">%zu "
                    "labels without a residue number are not placed</text>\n",
                    x.to, y.from + 32, e.unplaced);
    // The frame and legend are written before any point, so that the points can be written one at
    // a time.
    std::fputs(s.c_str(), out);

    // Points of one residue sit side by side, a series a fifth of a residue
    // from the next.
    for (std::size_t k = 0; k < fits.reported(); ++k) {
        const Assignment a = fits.reportedAssignment(k);
        const SequencePlace place = sequencePlaceOf(a);
        if (!place.placed)
            continue;
        // An atom that is not among the named ones gets found equal to atoms.size(), which gives
        // it the other colour and the last slot.
        const std::size_t found =
            std::find(e.atoms.begin(), e.atoms.end(), place.atom) - e.atoms.begin();
        const char *colour = found < e.atoms.size() ? colours[found] : otherColour;
        // Series are centred on their residue, 0.2 residue apart; with three series the offsets
        // are -0.2, 0 and 0.2.
        const double shift = (static_cast<double>(found) - (series - 1) / 2.0) * 0.2;
        const FitRecord &r = fits.reportedRecord(k);
        const Precision *p = precisionAt(precision, k);
        const double px = x.at(place.residue + (series > 1 ? shift : 0.0));
        const double err = errorOf(p);
        std::string point = "<g class=\"sequence-point\"><title>" + xmlEscaped(displayText(a)) +
                            "  " + jTitle(r, p) + "</title>";
        if (err > 0.0)
            point += format("<path d=\"M%.1f,%.1fV%.1f\" stroke=\"%s\"/>", px, y.at(r.J - err),
                            y.at(r.J + err), colour);
        // A fit flagged by flagsOf gets a ring, drawn before its dot so that the dot stays on top.
        if (flagsOf(r, p, fits.points()).any())
            point += format("<circle class=\"sequence-flag\" cx=\"%.1f\" cy=\"%.1f\" r=\"6\" "
                            "fill=\"none\" stroke=\"%s\" stroke-width=\"2\"/>",
                            px, y.at(r.J), flagColour);
        point += format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3\" fill=\"%s\"/></g>\n", px,
                        y.at(r.J), colour);
        std::fputs(point.c_str(), out);
    }
    std::fputs("</g>\n", out);
}
