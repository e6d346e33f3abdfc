// An nmrPipe peak table (nmrDraw, pkFindROI) as one spectrum's list: the
// HEIGHT and VOL columns where its VARS line names them, the ASS column as
// the assignment (a whole number, or a label in Sparky's spelling).
#include "reading/list_text.h"
#include "reading/peak_list.h"
#include "reading/table_layout.h"
#include "text/text.h"

namespace {

// Header keywords start at the line's first byte with a letter, while peak lines start with a
// blank or with their index. An empty line is never a peak line.
bool isPeakLine(std::string_view line)
{
    return !line.empty() && (line[0] == ' ' || line[0] == '\t' || isDecimalDigit(line[0]));
}

// Returns the first position whose VARS name is exactly `name`, or -1. VOL is looked up here
// because the layout does not record it.
int columnNamed(const TableLayout &layout, const char *name)
{
    for (std::size_t c = 0; c < layout.names.size(); ++c)
        if (layout.names[c] == name)
            return static_cast<int>(c);
    return -1;
}

// A value, NaN where the table's NULLVALUE stands.
bool tableValue(std::string_view field, const TableLayout &layout, float *value)
{
    if (!listNumber(field, value))
        return false;
    // The comparison is exact float equality, so only a value that reads as exactly NULLVALUE
    // becomes NaN, the "no value" of ListPeak.
    if (layout.nullValue && *value == *layout.nullValue)
        *value = NAN;
    return true;
}

}  // namespace

// A single pass over the lines. Header lines feed the layout through readHeaderLine, and peak
// lines are read against the columns the VARS line placed. The first problem stops the reading.
bool readPipeList(const std::string &text, PeakList *list, ListProblem *problem)
{
    const std::vector<std::string_view> lines = textLines(text);
    TableLayout layout;
    int volume = -1;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const long lineNumber = static_cast<long>(n + 1);
        const std::vector<std::string_view> fields = splitWords(lines[n]);
        if (fields.empty())
            continue;
        if (!isPeakLine(lines[n])) {
            std::string error;
            if (!readHeaderLine(std::string(lines[n]), &layout, &error)) {
                *problem = {lineNumber, error};
                return false;
            }
            // readHeaderLine lets a VARS line without HEIGHT or ASS through when the table is not
            // 3D and has no Z_A columns. This reader needs both columns in every case, so it
            // checks again, reporting HEIGHT first when both are missing.
            if (startsWith(lines[n], "VARS") &&
                (layout.heightField < 0 || layout.assignmentField < 0)) {
                *problem = {lineNumber, layout.heightField < 0
                                            ? "its VARS line has no HEIGHT column"
                                            : "its VARS line has no ASS column"};
                return false;
            }
            // HEIGHT is certain to be present by now, so hasHeight is always set. VOL is optional.
            if (startsWith(lines[n], "VARS")) {
                volume = columnNamed(layout, "VOL");
                list->dimensions = layout.dimension;
                list->hasHeight = true;
                list->hasVolume = volume >= 0;
            }
            continue;
        }
        // Column positions are only known once VARS has been read, so a peak line that comes
        // earlier cannot be placed.
        if (!layout.sawVars) {
            *problem = {lineNumber, "a peak line comes before the VARS line"};
            return false;
        }
        // Fields beyond the VARS names are ignored; fewer fields than names are refused.
        if (fields.size() < layout.names.size()) {
            *problem = {lineNumber, std::to_string(fields.size()) + " fields, where VARS names " +
                                        std::to_string(layout.names.size())};
            return false;
        }
        ListPeak peak;
        peak.line = lineNumber;
        const std::string_view height = fields[static_cast<std::size_t>(layout.heightField)];
        if (!tableValue(height, layout, &peak.height) ||
            (volume >= 0 &&
             !tableValue(fields[static_cast<std::size_t>(volume)], layout, &peak.volume))) {
            *problem = {lineNumber, "its HEIGHT or VOL is not a number"};
            return false;
        }
        const std::string_view word = fields[static_cast<std::size_t>(layout.assignmentField)];
        const std::string *nullString = layout.nullString ? &*layout.nullString : nullptr;
        // nullString is null when the table has no NULLSTRING line. An unassigned peak is counted
        // but not kept.
        if (isUnassigned(word, nullString)) {
            ++list->unassigned;
            continue;
        }
        // A label not in Sparky's spelling is matched as written.
        std::optional<PeakLabel> label = parseSparkyLabel(word);
        // The fallback label has one dimension, with the whole word in its last text member, so
        // the word can only match a label built the same way.
        if (!label) {
            label = PeakLabel();
            label->dims.push_back({"", "", "", std::string(word)});
        }
        peak.label = *label;
        list->peaks.push_back(std::move(peak));
    }
    if (!layout.sawVars) {
        *problem = {0, "it has no VARS line naming its columns"};
        return false;
    }
    return true;
}
