// The peak table's line format.
//
// A classic 3D peak line has the table's 33 columns and then the
// intensities at the delays, 36 fields in all for three delays. Only
// HEIGHT, ASS and the intensities are used, but every field must have the
// form its column has: a line that is cut short or shifted by a stray word
// would otherwise hand the wrong numbers to the fit, and nobody would
// notice. A seriesTab table names its columns, intensities included, so
// there only the fields kova uses are read.
#include "reading/peak_line.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "reading/classic_columns.h"
#include "text/shown_text.h"
#include "text/text.h"

namespace {

// A number as strtof reads it, rounded once to single precision, that takes
// the whole field. The field lies in a zero-terminated line and ends at white
// space or the end of the line, where strtof stops anyway.
bool parseFloat(std::string_view field, float *value)
{
    char *end = nullptr;
    const float v = std::strtof(field.data(), &end);
    if (end != field.data() + field.size())
        return false;
    *value = v;
    return true;
}

// `field 31 "G23CA" is not an assignment number`
std::string notOfForm(int field, std::string_view text, const char *expected)
{
    return "field " + std::to_string(field) + " \"" + quoteField(text) + "\" is not " + expected;
}

// The unused fields of a classic table are checked by their column's type
// (a number is %f or %e, which read the same): by name if VARS gives the
// names, else by place among the 33 standard columns; past them come the
// intensities.
FieldUse checkOf(const TableLayout &layout, int field)
{
    const std::string_view name =
        layout.sawVars ? std::string_view(layout.names[field]) : classicColumns[field].name;
    return isIntegerColumn(name) ? FieldUse::Integer : FieldUse::Number;
}

LineFormat formatOf(const TableLayout &layout, const PeakColumns &columns, int delays)
{
    LineFormat f;
    f.fields.resize(columns.minFields);
    if (layout.intensityFields.empty())
        for (int k = 0; k < columns.minFields - delays; ++k)
            f.fields[k].use = checkOf(layout, k);
    if (columns.index >= 0)
        f.fields[columns.index].use = FieldUse::Index;
    f.fields[columns.height].use = FieldUse::Height;
    f.fields[columns.assignment].use = FieldUse::Assignment;
    f.assignmentField = columns.assignment;
    f.intensities = static_cast<int>(columns.intensities.size());
    for (int k = 0; k < f.intensities; ++k)
        f.fields[columns.intensities[k]] = {FieldUse::Intensity, k};
    f.nullValue = layout.nullValue;
    f.nullString = layout.nullString;
    return f;
}

bool isUnassignedIn(const LineFormat &format, std::string_view word)
{
    return isUnassigned(word, format.nullString ? &*format.nullString : nullptr);
}

bool readAssignment(std::string_view word, int field, const LineFormat &format, Peak *peak)
{
    const std::string *nullString = format.nullString ? &*format.nullString : nullptr;
    return classifyAssignment(word, field, nullString, &peak->assignment, &peak->problem) !=
           AssKind::BadLabel;
}

// A HEIGHT or an intensity: a number that the table does not give as its
// NULLVALUE, and for an intensity a finite one.
bool readMeasurement(std::string_view word, int field, const LineFormat &format, bool intensity,
                     float *value, std::string *problem)
{
    if (!parseFloat(word, value)) {
        *problem = notOfForm(field, word, "a number");
        return false;
    }
    if (format.nullValue && *value == *format.nullValue) {
        *problem = "field " + std::to_string(field) + " \"" + quoteField(word) +
                   "\" is the table's NULLVALUE";
        return false;
    }
    if (intensity && !std::isfinite(*value)) {
        *problem = notOfForm(field, word, "a finite intensity");
        return false;
    }
    return true;
}

bool readInteger(std::string_view word, int field, int *value, std::string *problem)
{
    int i = 0;
    if (wholeInt(word, &i)) {
        *value = i;
        return true;
    }
    *problem = notOfForm(field, word, "an integer");
    return false;
}

bool readNumber(std::string_view word, int field, std::string *problem)
{
    float x = 0.0f;
    if (parseFloat(word, &x))
        return true;
    *problem = notOfForm(field, word, "a number");
    return false;
}

// Reads field `k` (0-based) of a peak line by its rule.
bool readField(std::string_view word, int k, const LineFormat &format, Peak *peak)
{
    const FieldRule rule = format.fields[k];
    const int field = k + 1;
    int unused = 0;
    switch (rule.use) {
    case FieldUse::Unchecked:
        return true;
    case FieldUse::Integer:
        return readInteger(word, field, &unused, &peak->problem);
    case FieldUse::Number:
        return readNumber(word, field, &peak->problem);
    case FieldUse::Index:
        return readInteger(word, field, &peak->index, &peak->problem);
    case FieldUse::Height:
        return readMeasurement(word, field, format, false, &peak->height, &peak->problem);
    case FieldUse::Assignment:
        return readAssignment(word, field, format, peak);
    case FieldUse::Intensity:
        return readMeasurement(word, field, format, true, &peak->intensity[rule.series],
                               &peak->problem);
    }
    return true;
}

}  // namespace

LineFormat classicFormat(int delays)
{
    return formatOf(TableLayout(), classicPeakColumns(delays), delays);
}

std::optional<LineFormat> lineFormatOf(const TableLayout &layout, int delays)
{
    const std::optional<PeakColumns> columns = peakColumnsOf(layout, delays);
    const std::size_t named = namedIntensityFields(layout).size();
    if (!columns || (named != 0 && named != static_cast<std::size_t>(delays)))
        return std::nullopt;
    return formatOf(layout, *columns, delays);
}

PeakLine classifyLine(const std::string &line, const LineFormat &format, Peak *peak)
{
    // The peak picker writes the index right-aligned in 4 or 5 columns, so
    // a peak line begins with a blank, or with a digit once the index fills
    // the column. Headers begin with a letter.
    if (line.empty() || !(line[0] == ' ' || isDecimalDigit(line[0])))
        return PeakLine::NotPeak;

    const std::vector<std::string_view> fields = splitWords(line);
    const int count = static_cast<int>(fields.size());
    if (count == 0)
        return PeakLine::NotPeak;
    if (count > format.assignmentField && isUnassignedIn(format, fields[format.assignmentField]))
        return PeakLine::Unassigned;

    peak->intensity.assign(format.intensities, 0.0f);
    const int need = static_cast<int>(format.fields.size());
    for (int k = 0; k < need; ++k) {
        if (k == count) {
            peak->problem =
                "has only " + std::to_string(count) + " of " + std::to_string(need) + " fields";
            return PeakLine::Malformed;
        }
        if (!readField(fields[k], k, format, peak))
            return PeakLine::Malformed;
    }
    if (!peak->assignment.isLabel && peak->assignment.number < 0) {
        peak->problem =
            "has the negative assignment number " + std::to_string(peak->assignment.number);
        return PeakLine::Malformed;
    }
    return PeakLine::Peak;
}
