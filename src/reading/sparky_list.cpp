// Sparky's and POKY's peak lists: a heading naming the columns the user
// chose (Assignment, w1 w2 [w3], Data Height, Volume, lw1 (hz), S/N, Note,
// ...), a blank line, then a peak per line with its fields separated by
// blanks. A volume may be followed by the word naming how it was measured
// (ga, lo, bx, el, ...); a Note runs to the end of the line.
#include <algorithm>
#include <cstring>

#include "reading/list_text.h"
#include "reading/peak_list.h"
#include "text/text.h"

namespace {

// The heading's column names, with the two-word ones joined: Data Height,
// and a width's unit in parentheses (lw1 (hz)).
std::vector<std::string> columnNames(std::string_view heading)
{
    std::vector<std::string> names;
    for (const std::string_view word : splitWords(heading)) {
        const bool joins =
            !names.empty() && ((names.back() == "Data" && word == "Height") || word[0] == '(');
        if (joins)
            names.back() += " " + std::string(word);
        else
            names.emplace_back(word);
    }
    return names;
}

bool isNumber(std::string_view word)
{
    float v = 0.0f;
    return listNumber(word, &v);
}

// A numeric field's value, or the reason it has none.
bool numberAt(const std::vector<std::string_view> &words, std::size_t k, const std::string &column,
              float *value, std::string *reason)
{
    if (k >= words.size()) {
        *reason = "no " + column + " value";
        return false;
    }
    if (!listNumber(words[k], value)) {
        *reason = "its " + column + " " + shownField(words[k]) + " is not a number";
        return false;
    }
    return true;
}

enum class Column { Assignment, Height, Volume, SignalToNoise, Note, Other };

Column roleOf(const std::string &name)
{
    if (name == "Assignment")
        return Column::Assignment;
    if (name == "Data Height")
        return Column::Height;
    if (name == "Volume")
        return Column::Volume;
    if (name == "S/N")
        return Column::SignalToNoise;
    if (name == "Note")
        return Column::Note;
    return Column::Other;
}

// The line's words into *words, whose room is used again line after line.
void wordsOf(std::string_view line, std::vector<std::string_view> *words)
{
    words->clear();
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && isWhite(line[i]))
            ++i;
        if (i == line.size())
            return;
        const std::size_t start = i;
        while (i < line.size() && !isWhite(line[i]))
            ++i;
        words->push_back(line.substr(start, i - start));
    }
}

}  // namespace

bool readSparkyList(const std::string &text, PeakList *list, ListProblem *problem)
{
    const std::vector<std::string_view> lines = textLines(text);
    std::size_t at = 0;
    while (at < lines.size() && splitWords(lines[at]).empty())
        ++at;
    if (at == lines.size()) {
        *problem = {0, "it holds no heading and no peak"};
        return false;
    }
    const std::vector<std::string> columns = columnNames(lines[at]);
    std::vector<Column> roles;
    for (const std::string &name : columns) {
        roles.push_back(roleOf(name));
        if (name.size() == 2 && name[0] == 'w' && name[1] >= '1' && name[1] <= '9')
            ++list->dimensions;
        list->hasHeight |= roles.back() == Column::Height;
        list->hasVolume |= roles.back() == Column::Volume;
    }
    if (std::find(roles.begin(), roles.end(), Column::Assignment) == roles.end()) {
        *problem = {static_cast<long>(at + 1), "its heading names no Assignment column"};
        return false;
    }
    std::vector<std::string_view> words;
    for (std::size_t n = at + 1; n < lines.size(); ++n) {
        wordsOf(lines[n], &words);
        if (words.empty())
            continue;
        const long lineNumber = static_cast<long>(n + 1);
        ListPeak peak;
        peak.line = lineNumber;
        std::string reason;
        float snr = NAN;
        std::size_t k = 0;
        std::string_view label;
        for (std::size_t c = 0; c < columns.size() && reason.empty(); ++c) {
            const Column role = roles[c];
            if (role == Column::Note)
                break;  // the rest of the line
            if (role == Column::Assignment) {
                label = k < words.size() ? words[k] : std::string_view();
                ++k;
            } else if (role == Column::Height) {
                numberAt(words, k++, columns[c], &peak.height, &reason);
            } else if (role == Column::Volume) {
                numberAt(words, k++, columns[c], &peak.volume, &reason);
                if (k < words.size() && !isNumber(words[k]))
                    ++k;  // how the volume was measured
            } else if (role == Column::SignalToNoise) {
                if (k < words.size())
                    numberAt(words, k, columns[c], &snr, &reason);
                ++k;
            } else {
                ++k;
            }
        }
        if (!reason.empty()) {
            *problem = {lineNumber, reason};
            return false;
        }
        std::optional<PeakLabel> parsed = parseSparkyLabel(label);
        if (!parsed) {
            *problem = {lineNumber, "its assignment " + shownField(label) +
                                        " is not one kova reads (K6CA-N-H, ?-?-?)"};
            return false;
        }
        if (!isAssigned(*parsed)) {
            ++list->unassigned;
            continue;
        }
        peak.label = std::move(*parsed);
        // S/N is height / noise: the height's own uncertainty.
        if (std::isfinite(snr) && snr != 0.0f)
            peak.heightSigma = static_cast<float>(
                std::fabs(static_cast<double>(peak.height) / static_cast<double>(snr)));
        list->peaks.push_back(std::move(peak));
    }
    return true;
}
