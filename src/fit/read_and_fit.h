// Reading a peak table and keeping one fit per assignment.
#ifndef KOVA_ASSIGNMENT_FITS_H
#define KOVA_ASSIGNMENT_FITS_H

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "fit/fit_choice.h"
#include "fit/fit_table.h"
#include "fit/j_window.h"

// How the reading of a table ended.
struct TableEnd {
    enum class Outcome { Read, ReadError, NotThreeD, Unreadable } outcome = Outcome::Read;
    int readErrno = 0;  // for ReadError
    // For NotThreeD, what the table is ("a 2D peak table (...)"); for
    // Unreadable, what follows the file name in the message.
    std::string why;
};

struct TableRun {
    TableEnd end;
    // One fit per assignment; a later line's fit replaces an earlier one of
    // the same assignment.
    FitTable fits;
    long fitted = 0;     // peak lines fitted
    long refits = 0;     // of them, fits a normalised fit replaced
    long notFitted = 0;  // peak lines with a warning instead of a fit
    // Peak lines without signal, not fitted: every intensity the same (0
    // included), which no sine through zero follows. The first
    // maxNamedWithoutSignal of them as "line N (ASSIGNMENT)".
    long withoutSignal = 0;
    std::vector<std::string> namedWithoutSignal;
};
constexpr std::size_t maxNamedWithoutSignal = 20;

// Reads the table to its end, fits every assigned peak line at the delays
// `tau` (with the search window `window`, see peakFitFor) and writes a warning to `messages` for
// every line it cannot fit. Stops early at a read error or at a header line that ends the reading
// (see TableReader).
TableRun readAndFit(std::FILE *table, std::FILE *messages, const std::vector<float> &tau,
                    const std::optional<JWindow> &window, float NOISE);

#endif
