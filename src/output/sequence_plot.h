// J along the sequence: every reported fit's J, with its ERR_J, against its
// residue number, one series of points per atom of the labels.
#ifndef KOVA_SEQUENCE_PLOT_H
#define KOVA_SEQUENCE_PLOT_H

#include <cstdio>
#include <string>
#include <vector>

#include "fit/fit_table.h"

// Where an assignment stands along the sequence: its residue number (a whole
// number itself; in a label the first run of digits) and the atom its label
// names after that number, up to a '-' ("M1CA" is 1 and CA, "W62NE1-W62HE1"
// 62 and NE1, "L10-1" 10 and none). A label without digits has no place.
struct SequencePlace {
    bool placed = false;
    double residue = 0.0;
    std::string atom;
};
SequencePlace sequencePlaceOf(const Assignment &a);

// The plot's height in pixels, its axes and legend included.
constexpr int sequencePlotHeight = 300;

// The plot in the box `width` x sequencePlotHeight at (x0, y0): the J axis
// spans the fitted J's with their errors, the residue axis the residue
// numbers; one colour per atom (the first six in alphabetical order, the
// rest together as "other atoms"), flagged fits (fit_flags.h) ringed.
// Each point is a group of class sequence-point whose <title> is its label
// followed by its J. Written point by point: two passes over the records,
// no memory per point.
void writeSequencePlot(std::FILE *out, const FitTable &fits,
                       const std::vector<Precision> &precision, double x0, double y0, int width);

#endif
