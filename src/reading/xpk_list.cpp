// NMRView's and NMRFx's .xpk peak lists: line 1 "label dataset sw sf", line
// 2 the dimensions' labels, line 3 the dataset, lines 4 and 5 the sweep
// widths and frequencies, line 6 the column names (per dimension <label>.L
// .P .W .B .E .J .U, then vol int stat comment flag0 ...), then a peak per
// line starting with its index. Values in braces are one field ({6.CA},
// {} for an unassigned dimension); ? stands for an unknown value; stat -1
// marks a deleted peak.
#include "reading/list_text.h"
#include "reading/peak_list.h"
#include "text/text.h"

namespace {

// The line's fields, a braced one as its contents; false for a brace
// that is not closed.
bool xpkFields(std::string_view line, std::vector<std::string_view> *fields)
{
    fields->clear();
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && isWhite(line[i]))
            ++i;
        if (i == line.size())
            return true;
        if (line[i] == '{') {
            const std::size_t close = line.find('}', i + 1);
            if (close == std::string_view::npos)
                return false;
            fields->push_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        const std::size_t start = i;
        while (i < line.size() && !isWhite(line[i]))
            ++i;
        fields->push_back(line.substr(start, i - start));
    }
}

float xpkValue(std::string_view field, bool *ok)
{
    float v = NAN;
    if (field == "?" || field.empty())
        return NAN;
    *ok = listNumber(field, &v);
    return v;
}

}  // namespace

bool readXpkList(const std::string &text, PeakList *list, ListProblem *problem)
{
    const std::vector<std::string_view> lines = textLines(text);
    if (lines.size() < 6) {
        *problem = {0, "it ends before its column names (line 6)"};
        return false;
    }
    std::vector<std::string_view> fields;
    if (!xpkFields(lines[1], &fields) || fields.empty()) {
        *problem = {2, "it names no dimensions"};
        return false;
    }
    list->dimensions = static_cast<int>(fields.size());
    std::vector<std::string_view> columns;
    if (!xpkFields(lines[5], &columns)) {
        *problem = {6, "a brace is not closed"};
        return false;
    }
    std::vector<std::size_t> assignment;
    int height = -1, volume = -1, stat = -1;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const std::string_view name = columns[c];
        if (name.size() > 2 && name.substr(name.size() - 2) == ".L")
            assignment.push_back(c);
        else if (name == "int")
            height = static_cast<int>(c);
        else if (name == "vol")
            volume = static_cast<int>(c);
        else if (name == "stat")
            stat = static_cast<int>(c);
    }
    if (assignment.empty()) {
        *problem = {6, "its column names have no assignment column (C.L, N.L, ...)"};
        return false;
    }
    list->hasHeight = height >= 0;
    list->hasVolume = volume >= 0;
    for (std::size_t n = 6; n < lines.size(); ++n) {
        const long lineNumber = static_cast<long>(n + 1);
        if (!xpkFields(lines[n], &fields)) {
            *problem = {lineNumber, "a brace is not closed"};
            return false;
        }
        if (fields.empty())
            continue;
        // The index comes first, before the named columns.
        if (fields.size() < columns.size() + 1) {
            *problem = {lineNumber, std::to_string(fields.size()) +
                                        " fields, where the index and " +
                                        std::to_string(columns.size()) + " columns need " +
                                        std::to_string(columns.size() + 1)};
            return false;
        }
        auto field = [&](int column) { return fields[static_cast<std::size_t>(column) + 1]; };
        bool ok = true;
        ListPeak peak;
        peak.line = lineNumber;
        if (height >= 0)
            peak.height = xpkValue(field(height), &ok);
        if (volume >= 0)
            peak.volume = xpkValue(field(volume), &ok);
        const float status = stat >= 0 ? xpkValue(field(stat), &ok) : 0.0f;
        if (!ok) {
            *problem = {lineNumber, "its int, vol or stat is not a number"};
            return false;
        }
        if (status == -1.0f) {
            ++list->deleted;
            continue;
        }
        for (const std::size_t c : assignment) {
            const std::optional<DimensionAssignment> d =
                parseXpkDimension(field(static_cast<int>(c)));
            if (!d) {
                *problem = {lineNumber, "its assignment " + shownField(field(static_cast<int>(c))) +
                                            " is not one kova reads ({6.CA}, {})"};
                return false;
            }
            peak.label.dims.push_back(*d);
        }
        if (!isAssigned(peak.label)) {
            ++list->unassigned;
            continue;
        }
        list->peaks.push_back(std::move(peak));
    }
    return true;
}
