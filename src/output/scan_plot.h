// The picture of a J scan: ERR_J and ALIAS against J, one panel each, one
// line per design.
#ifndef KOVA_SCAN_PLOT_H
#define KOVA_SCAN_PLOT_H

#include <cstdio>
#include <string>
#include <vector>

#include "precision/j_scan.h"

// A design's rows, its name in the legend and its delays (seconds).
struct ScanSeries {
    std::string name;
    std::vector<ScanRow> rows;
    std::vector<float> delays;
};

// An 800 x 640 SVG under a header (run_header.h) with each series' delays,
// the S/N, the simulated peak and `program`: ERR_J (Hz) above, ALIAS (%)
// below, sharing the J axis, with a legend when there is more than one
// series and the 1 % line in the ALIAS panel. NaN values are left out of
// the lines.
void writeScanSvg(std::FILE *out, const std::vector<ScanSeries> &series, float SN,
                  const std::string &program = "");

#endif
