// Pictures of the fits: plain SVG 1.1, written by the program itself.
#ifndef KOVA_SVG_PLOT_H
#define KOVA_SVG_PLOT_H

#include <cstdio>
#include <vector>

#include <string>

#include "fit/fit_table.h"
#include "precision/noise_kind.h"
#include "precision/noise_model.h"

// What the picture of a table's fits says about its run, beside the fits.
struct FitsPicture {
    std::string source;          // the table, as messages name it
    std::string what = "table";  // what the source is ("series" for peak lists)
    std::string kindWhy;         // how the kind was known, if not told from the table
    bool kindGiven = false;      // --intensities named the kind
    float NOISE = 0.0f;          // -noise
    long notFitted = 0;          // peak lines that gave no fit
    std::string program;         // the version and the options (run_header.h)
    int columns = 0;             // --plot-columns; 0: as many as suit a screen
};

// The most columns a grid takes unless told otherwise, and the most it
// takes when told.
constexpr int maxAutoColumns = 16;
constexpr int maxPlotColumns = 1000;

// The columns of the grid of `panels` panels: `asked` if it is not 0 (but
// no more than there are panels), else the fewest, up to maxAutoColumns,
// that make the whole picture at least 1.6 times as wide as it is high, as
// a screen is.
int gridColumns(int panels, int asked);

// The picture of a table's fits, written as it is made: a header saying
// what was run (run_header.h), a legend of the flags and bars, J along the
// sequence (sequence_plot.h), then one panel per reported peak in the
// report's order, in a grid. Each panel shows the intensities at the delays
// `tau` divided by |A| with bars of one noise standard deviation (as a
// table of `kind` makes it, likewise divided), the fitted curve, which so
// spans -1..1 on the y-axis every panel shares, and above it the label, J,
// A, S/N, the alias share with --mc and chi2 with its degrees of freedom;
// a flagged fit (fit_flags.h) is framed and says why in words of class
// flag-reason. `precision` is empty or holds one entry per peak. A table of
// any size needs the memory of one panel; a failed write shows in the
// stream's error flag.
void writeFitsSvg(std::FILE *out, const FitTable &fits, const std::vector<Precision> &precision,
                  const std::vector<float> &tau, NoiseKind kind,
                  const FitsPicture &picture = FitsPicture());

// The error simulation's fitted J over its trials, as a histogram, with the
// reference J marked, under a header with the delays, the S/N and the
// program's options (`program`, see run_header.h).
void writeHistogramSvg(std::FILE *out, const std::vector<float> &fittedJ, float SN,
                       const std::vector<float> &tau, const std::string &program = "");

#endif
