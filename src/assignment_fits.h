// Reading a peak table and keeping one fit per assignment.
#ifndef KOVA_ASSIGNMENT_FITS_H
#define KOVA_ASSIGNMENT_FITS_H

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "assignment.h"
#include "j_window.h"

// One fit per assignment: the first four fields are the report's,
// the rest say where the fit came from, for the TSV report and the plots.
struct FitRecord {
    float rms = 0.0f;
    float snr = 0.0f;  // peak height / NOISE
    float A = 0.0f;
    float J = 0.0f;

    long line = 0;  // the table line of the fit
    int index = 0;  // that line's field 1
    float height = 0.0f;
    std::vector<float> data;  // its intensities, one per delay
    int refit = 0;            // 1 if a normalised fit was kept
    // How well the fit matches the noise (see fit_quality.h); NaN until the
    // table's kind of intensities is known, and without -noise.
    float chi2 = NAN;
};

// The fits keyed in the report's order.
struct InReportOrder {
    bool operator()(const Assignment &a, const Assignment &b) const { return reportsBefore(a, b); }
};

struct TableRun {
    enum class Outcome { Read, ReadError, NotThreeD, Unreadable } outcome = Outcome::Read;
    int readErrno = 0;      // for ReadError
    std::string dimension;  // for NotThreeD: "a 2D peak table (...)"
    std::string problem;    // for Unreadable: what follows the file name in the message
    // The fits by assignment; a later line's fit replaces an earlier one of
    // the same assignment.
    std::map<Assignment, FitRecord, InReportOrder> M;
    long fits = 0;    // peak lines fitted
    long refits = 0;  // of them, fits a normalised fit replaced
};

// Reads the table to its end, fits every assigned peak line at the delays
// `tau` (with the search window `window`, see tableFit) and writes a warning to `messages` for
// every line it cannot fit. Stops early at a read error or at a header line that ends the reading
// (see TableReader).
TableRun fitTable(std::FILE *table, std::FILE *messages, const std::vector<float> &tau,
                  const std::optional<JWindow> &window, float NOISE);

// A record to report, in the report's order.
struct Reported {
    Assignment assignment;
    const FitRecord *record;
};
// The records of a run to report, in the report's order: every label and
// every number from 1 up (record 0 is fitted but never reported).
std::vector<Reported> reportedPeaks(const TableRun &run);

#endif
