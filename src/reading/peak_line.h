// The nmrDraw peak table's line format: which lines are peaks, and how a
// peak line's fields are read, as the table's header lines lay them out.
#ifndef KOVA_PEAK_LINE_H
#define KOVA_PEAK_LINE_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reading/assignment.h"
#include "reading/table_layout.h"

// What one table line holds.
struct Peak {
    int index = 0;  // the INDEX field; 0 in a table without one
    float height = 0.0f;
    Assignment assignment;
    std::vector<float> intensity;  // one per delay
    // For a malformed line: what is wrong with it, for the warning.
    std::string problem;
};

enum class PeakLine {
    NotPeak,     // a header, a blank line, anything not starting with blank or digit
    Unassigned,  // the ASS field says nobody has assigned the peak
    Malformed,   // a peak line that does not have the table's layout
    Peak,        // an assigned peak, ready to fit
};

// What the reader does with one field of a peak line.
enum class FieldUse : unsigned char {
    Unchecked,   // a column kova does not use, in a table read by column names
    Integer,     // an unused column of a classic table: must be an integer
    Number,      // the same for a number
    Index,       // INDEX, an integer
    Height,      // HEIGHT, a number
    Assignment,  // ASS
    Intensity,   // one of the intensities, a finite number
};

struct FieldRule {
    FieldUse use = FieldUse::Unchecked;
    int series = 0;  // for an intensity: its place among them (Z_A0 is 0)
};

// How a table's peak lines are read. A classic table (no Z_A columns) has
// every field checked, and its ASS holds whole numbers or None. A table read by its column names
// checks only the fields kova uses, and its ASS may hold residue labels (see assignment.h).
struct LineFormat {
    std::vector<FieldRule> fields;  // a peak line has at least this many
    int assignmentField = 0;        // 0-based
    int intensities = 0;
    std::optional<float> nullValue;         // not a measurement
    std::optional<std::string> nullString;  // an unassigned ASS
};

// The format of a table without a VARS line: the 33 standard 3D columns,
// then `delays` intensities.
LineFormat classicFormat(int delays);

// The format of a table with this layout; nullopt for a table kova does
// not read (refusalOf says what it is) and for one whose named intensity
// columns (namedIntensityFields) are not one per delay.
std::optional<LineFormat> lineFormatOf(const TableLayout &layout, int delays);

// Sorts a line and, for a peak, fills *peak with the fields the fit uses.
PeakLine classifyLine(const std::string &line, const LineFormat &format, Peak *peak);

#endif
