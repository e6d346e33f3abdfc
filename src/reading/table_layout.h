// What a peak table's header lines say about its peak lines: where the
// columns kova reads stand, the table's dimension, and the words and number
// the table writes for a missing value.
//
// How the reader uses a layout (peakColumnsOf below puts it in code):
// - A table whose VARS line names intensity columns Z_A0, Z_A1, ... (as
//   seriesTab writes them, one per spectrum of the series) is read by its
//   column names, whether it is 2D, 3D or 4D: HEIGHT, ASS and the Z_A
//   columns wherever VARS puts them. A peak line must have at least as many
//   fields as VARS has names (more are ignored); its HEIGHT and intensities
//   must read as numbers.
// - A table without Z_A columns, or without a VARS line at all, is read the
//   classic way if it is 3D: the intensities are the N fields after the 33
//   standard columns, one per delay (34-36 for three delays), whether or not
//   VARS names them and whatever it calls them (I0 I1 I2). A VARS line that
//   names a different number of columns after the 33 than there are delays
//   is refused, as Z_A columns that do not match the delays are. A reduced
//   table (VARS names fewer than 33 columns) has its intensities after the
//   columns VARS names. HEIGHT and ASS are taken where VARS names them,
//   which in the 33 standard columns are fields 26 and 31; without a VARS
//   line those two fields are used.
// - Any other table (2D or 4D without Z_A columns, or one whose VARS line
//   has no Y_AXIS) is refused with the text refusalOf gives.
// - A VARS line without HEIGHT or ASS, with a broken series of Z_A names,
//   a second VARS line, or an unreadable NULLVALUE or NULLSTRING line stops
//   the reading: readHeaderLine's message says why, the caller names the
//   file in front of it.
// - NULLSTRING in the ASS field marks an unassigned peak (see
//   assignment.h). NULLVALUE is what the writer puts where it has no number;
//   a HEIGHT or intensity equal to it is not a measurement, so such a line
//   is best warned about and not fitted.
#ifndef KOVA_TABLE_LAYOUT_H
#define KOVA_TABLE_LAYOUT_H

#include <optional>
#include <string>
#include <vector>

// Field positions are 0-based indices into a peak line's blank-separated
// fields (a warning's "field N" is the position plus one); -1 when absent.
struct TableLayout {
    bool sawVars = false;
    std::vector<std::string> names;  // the names on the VARS line, in order
    int indexField = -1;
    int heightField = -1;
    int assignmentField = -1;
    std::vector<int> intensityFields;  // of Z_A0, Z_A1, ... in that order
    // 1 to 4 from the axis columns once VARS is seen: 4 with A_AXIS, else
    // 1 without Y_AXIS, 2 without Z_AXIS, else 3. 0 before a VARS line.
    int dimension = 0;
    std::optional<float> nullValue;
    std::optional<std::string> nullString;
};

// Takes in a header line (with or without its line feed). Lines beginning
// with the word VARS, NULLVALUE or NULLSTRING are read into *layout; other
// lines are left alone. False, with *error set to why (e.g. "its VARS line
// has no HEIGHT column"), for a line that makes the table unreadable.
bool readHeaderLine(const std::string &line, TableLayout *layout, std::string *error);

// Where the reader finds what it uses in a peak line of a table.
struct PeakColumns {
    int index = 0;  // -1 if the table has no INDEX column
    int height = 0;
    int assignment = 0;
    std::vector<int> intensities;
    int minFields = 0;  // a peak line with fewer fields is malformed
};

// The peak columns of a table with this layout, or nullopt if the table is
// not read (see refusalOf). A classic table carries `delays` intensities.
std::optional<PeakColumns> peakColumnsOf(const TableLayout &layout, int delays);

// The peak columns of a table without a VARS line: the 33 standard 3D
// columns, then `delays` intensities.
PeakColumns classicPeakColumns(int delays);

// The intensity columns the VARS line names, in order: the Z_A columns, or
// in a classic table the columns after the 33 standard ones. Empty when it
// names none (the intensities then follow the named columns unnamed).
std::vector<int> namedIntensityFields(const TableLayout &layout);

// For a table peakColumnsOf refuses, what it is, e.g. "a 2D peak table (its
// VARS line has no Z_AXIS)"; empty for a table that is read.
std::string refusalOf(const TableLayout &layout);

#endif
