// Peaks of a series of lists matched by their assignment: one peak per
// assignment, with its intensity (height or volume) in every spectrum that
// lists it and the uncertainty the list gives it.
#ifndef KOVA_SERIES_MATCH_H
#define KOVA_SERIES_MATCH_H

#include <string>
#include <vector>

#include "reading/assignment.h"
#include "reading/peak_list.h"

struct MatchedPeak {
    Assignment assignment;  // kova's label (see reportedAssignment)
    // One per spectrum, in the series' order: NaN where the spectrum's list
    // lacks the peak (or has no value for it).
    std::vector<float> values;
    std::vector<float> sigma;  // the list's uncertainty; NaN where it gives none
    long line = 0;             // the peak's line in the first list that has it
};

struct SeriesMatch {
    std::vector<MatchedPeak> peaks;  // in the order the lists first name them
    // One line each (without a line feed): a peak a list names twice (the
    // later replaces the earlier), a label kova cannot report.
    std::vector<std::string> warnings;
};

// Matches the peaks of `lists` (one per spectrum; `names` are their files,
// for the warnings) by matchKey; `volumes` takes the volumes instead of the
// heights. Sparky's S/N gives a height's uncertainty, not a volume's.
SeriesMatch matchPeaks(const std::vector<PeakList> &lists, const std::vector<std::string> &names,
                       bool volumes);

#endif
