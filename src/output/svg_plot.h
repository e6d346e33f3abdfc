// Pictures of the fits: plain SVG 1.1, written by the program itself.
#ifndef KOVA_SVG_PLOT_H
#define KOVA_SVG_PLOT_H

#include <cstdio>
#include <vector>

#include "fit/fit_table.h"
#include "precision/noise_kind.h"

// One panel per reported peak, in the report's order: the intensities at the
// delays `tau` with bars of one noise standard deviation (as a table of
// `kind` makes it), the fitted curve, a zero line, and a title with the
// numbers; a legend line above the panels says what bars and frames mean.
// `precision` is empty or holds one entry per peak. Written as it is made,
// panel by panel; a failed write shows in the stream's error flag.
void writeFitsSvg(std::FILE *out, const FitTable &fits, const std::vector<Precision> &precision,
                  const std::vector<float> &tau, NoiseKind kind);

// The error simulation's fitted J over its trials, as a histogram, with the
// reference J marked.
void writeHistogramSvg(std::FILE *out, const std::vector<float> &fittedJ, float snr);

#endif
