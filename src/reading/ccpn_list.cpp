// CcpNmr Analysis 2's CSV export of a peak list: a heading line (Number, #,
// Position F1 ..., Assign F1 ..., Height, Volume, ...), then a peak per
// line. Fields are separated by commas and may be quoted with double quotes
// (a doubled quote inside stands for one); an unassigned dimension's field
// is empty; an assignment reads " 32ValCA".
#include "reading/list_text.h"
#include "reading/peak_list.h"
#include "text/text.h"

namespace {

// The line's fields; false for a quote that is not closed.
bool csvFields(std::string_view line, std::vector<std::string> *fields)
{
    // Starts with one empty field, so a line with no commas is one field and each unquoted comma
    // adds one: "a,,b" gives a, an empty field, and b.
    fields->assign(1, "");
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes, a doubled quote adds one quote and skips its twin. A lone quote ends
            // the quoting, and bytes after it still go to the same field, so "ab"c reads as abc.
            if (c != '"')
                fields->back() += c;
            else if (i + 1 < line.size() && line[i + 1] == '"')
                fields->back() += '"', ++i;
            else
                quoted = false;
        } else if (c == '"') {
            // A quote opens quoting anywhere in a field, not only at its start.
            quoted = true;
        } else if (c == ',') {
            fields->emplace_back();
        } else {
            fields->back() += c;
        }
    }
    // Lines are split before this runs, so a quoted field can never span lines; a quote still open
    // at the line's end is refused.
    return !quoted;
}

bool isBlankLine(std::string_view line)
{
    // A line of nothing but blanks counts as blank and is skipped, both before the heading and
    // among the peaks.
    return splitWords(line).empty();
}

// A value, or NaN for an empty field or None.
bool csvValue(const std::string &field, float *value)
{
    const std::vector<std::string_view> words = splitWords(field);
    // A field of only blanks, or None with blanks around it, is NaN, not a failure.
    if (words.empty() || (words.size() == 1 && words[0] == "None")) {
        *value = NAN;
        return true;
    }
    return listNumber(field, value);
}

}  // namespace

bool readCcpnList(const std::string &text, PeakList *list, ListProblem *problem)
{
    const std::vector<std::string_view> lines = textLines(text);
    // The first line that is not blank is taken as the heading.
    std::size_t at = 0;
    while (at < lines.size() && isBlankLine(lines[at]))
        ++at;
    std::vector<std::string> columns;
    if (at == lines.size() || !csvFields(lines[at], &columns)) {
        *problem = {static_cast<long>(at + 1), "it has no heading line of CSV column names"};
        return false;
    }
    std::vector<std::size_t> assignment;
    int height = -1, volume = -1;
    // A column is known by its first two words: Assign or Position followed by a word starting
    // with F. Height and Volume count only when they stand alone, and a later such column replaces
    // an earlier one.
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const std::vector<std::string_view> words = splitWords(columns[c]);
        const std::string name = words.empty() ? "" : std::string(words[0]);
        const std::string second = words.size() > 1 ? std::string(words[1]) : "";
        if (name == "Assign" && startsWith(second, "F"))
            assignment.push_back(c);
        else if (name == "Position" && startsWith(second, "F"))
            ++list->dimensions;
        else if (name == "Height" && words.size() == 1)
            height = static_cast<int>(c);
        else if (name == "Volume" && words.size() == 1)
            volume = static_cast<int>(c);
    }
    if (assignment.empty()) {
        *problem = {static_cast<long>(at + 1), "its heading names no Assign F1 column"};
        return false;
    }
    // A heading with no Position columns takes its dimension count from its Assign columns.
    if (list->dimensions == 0)
        list->dimensions = static_cast<int>(assignment.size());
    list->hasHeight = height >= 0;
    list->hasVolume = volume >= 0;
    std::vector<std::string> fields;
    for (std::size_t n = at + 1; n < lines.size(); ++n) {
        const long lineNumber = static_cast<long>(n + 1);
        if (isBlankLine(lines[n]))
            continue;
        if (!csvFields(lines[n], &fields)) {
            *problem = {lineNumber, "a quoted field is not closed"};
            return false;
        }
        // Fields beyond the heading's count are allowed, but fewer are refused, since every column
        // index must be readable.
        if (fields.size() < columns.size()) {
            *problem = {lineNumber, std::to_string(fields.size()) +
                                        " fields, where the heading has " +
                                        std::to_string(columns.size())};
            return false;
        }
        ListPeak peak;
        peak.line = lineNumber;
        // Height is read before Volume, and either is skipped when its column is absent, which
        // leaves the peak's own default.
        const bool numbers =
            (height < 0 || csvValue(fields[static_cast<std::size_t>(height)], &peak.height)) &&
            (volume < 0 || csvValue(fields[static_cast<std::size_t>(volume)], &peak.volume));
        if (!numbers) {
            *problem = {lineNumber, "its Height or Volume is not a number"};
            return false;
        }
        // Each Assign column, in heading order, gives one dimension of the label. One that
        // parseCcpnDimension refuses ends the whole read.
        for (const std::size_t c : assignment) {
            const std::optional<DimensionAssignment> d = parseCcpnDimension(fields[c]);
            if (!d) {
                *problem = {lineNumber, "its assignment " + shownField(fields[c]) +
                                            " is not one kova reads (32ValCA)"};
                return false;
            }
            peak.label.dims.push_back(*d);
        }
        // Peaks that isAssigned refuses are only counted, never kept.
        if (!isAssigned(peak.label)) {
            ++list->unassigned;
            continue;
        }
        list->peaks.push_back(std::move(peak));
    }
    return true;
}
