/*
 * Merges one peak list per spectrum into one row per assignment. A hash index from matchKey to a
 * Building row grows as new keys appear, and each row holds one value, one sigma and one line slot
 * per spectrum. A second pass finds each row's first line, checks the label it will report, and
 * moves the usable rows into SeriesMatch in the order their keys first appeared. Peaks a list
 * names twice, and unusable labels, become warnings.
 */
#include "reading/series_match.h"

#include <unordered_map>

#include "reading/list_text.h"
#include "text/shown_text.h"

namespace {

// A row under construction: its three vectors have one slot per list, filled with NaN, NaN and 0
// until a list supplies the peak.
struct Building {
    PeakLabel label;
    std::vector<float> values;
    std::vector<float> sigma;
    std::vector<long> lines;  // per spectrum; 0 where the list lacks the peak
};

// Residue names some lists leave out (xpk's {6.CA}) are taken from a list
// that gives them.
void fillNames(PeakLabel *into, const PeakLabel &from)
{
    // Only empty names are filled, over the dimensions both labels have, so the first non-empty
    // name seen for a dimension stays.
    for (std::size_t d = 0; d < into->dims.size() && d < from.dims.size(); ++d)
        if (into->dims[d].name.empty())
            into->dims[d].name = from.dims[d].name;
}

}  // namespace

SeriesMatch matchPeaks(const std::vector<PeakList> &lists, const std::vector<std::string> &names,
                       bool volumes)
{
    const std::size_t n = lists.size();
    std::vector<Building> building;
    std::unordered_map<std::string, std::size_t> index;
    SeriesMatch match;
    std::vector<std::string> keys;  // of building's peaks
    // Reserves room for twice the first list's peak count, as a guess at the number of distinct
    // keys.
    if (n > 0)
        index.reserve(lists[0].peaks.size() * 2);
    for (std::size_t s = 0; s < n; ++s) {
        for (std::size_t j = 0; j < lists[s].peaks.size(); ++j) {
            const ListPeak &peak = lists[s].peaks[j];
            std::string key = matchKey(peak.label);
            // Lists of one series mostly share their order: the peak at the
            // same place in the first list is tried before the index.
            std::size_t at = j;
            // Row j holds the j-th key in first-appearance order. When the j-th peak of a later
            // list has that same key, the hash lookup is skipped; on any mismatch, the index
            // decides.
            if (at >= keys.size() || keys[at] != key) {
                auto found = index.find(key);
                if (found == index.end()) {
                    found = index.emplace(key, building.size()).first;
                    building.push_back({peak.label, std::vector<float>(n, NAN),
                                        std::vector<float>(n, NAN), std::vector<long>(n, 0)});
                    keys.push_back(std::move(key));
                }
                at = found->second;
            }
            Building &b = building[at];
            fillNames(&b.label, peak.label);
            // A nonzero slot means this same list already filled the row. The later peak's value,
            // sigma and line overwrite it.
            if (b.lines[s] != 0)
                match.warnings.push_back(
                    "Warning: " + quoteName(names[s]) + ": line " + std::to_string(peak.line) +
                    ": assignment " + warningText(reportedAssignment(b.label)) +
                    " was already read from line " + std::to_string(b.lines[s]) +
                    "; this line's peak replaces it");
            b.lines[s] = peak.line;
            // With volumes set, both the value and its sigma come from the volume; NaN passes
            // through unchanged.
            b.values[s] = volumes ? peak.volume : peak.height;
            b.sigma[s] = volumes ? peak.volumeSigma : peak.heightSigma;
        }
    }
    for (Building &b : building) {
        const Assignment shown = reportedAssignment(b.label);
        long line = 0;
        std::size_t first = 0;
        // The first spectrum with a nonzero line gives the reported line and the file the warning
        // names.
        for (std::size_t s = 0; s < n && line == 0; ++s)
            if (b.lines[s] != 0)
                line = b.lines[s], first = s;
        Assignment checked;
        std::string problem;
        // Only label assignments are checked; a numeric assignment is taken as usable.
        const AssKind kind = shown.isLabel
                                 ? classifyAssignment(shown.label, 0, nullptr, &checked, &problem)
                                 : AssKind::Number;
        // Rows whose label is bad or unassigned are dropped with a warning. Every other kind is
        // kept.
        if (kind == AssKind::BadLabel || kind == AssKind::Unassigned) {
            match.warnings.push_back("Warning: " + quoteName(names[first]) + ": line " +
                                     std::to_string(line) + ": the assignment " +
                                     shownField(shown.label) +
                                     " is not a usable label (over 40 bytes or with control "
                                     "bytes), peak not fitted");
            continue;
        }
        // The row's vectors are moved out, since building is not read again.
        match.peaks.push_back({shown, std::move(b.values), std::move(b.sigma), line});
    }
    return match;
}
