// The peak list readers over arbitrary file content. The input's first byte
// chooses the format (0 to 4: sparky, xpk, ccpn, nef, pipe; any other: the
// one the text shows, if any); the rest is the list, read as one spectrum's
// and as a series file. Two copies of the list are matched as a series is.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "reading/peak_list.h"
#include "reading/series_file.h"
#include "reading/series_match.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::uint8_t choice = input.byte();
    const std::string text(reinterpret_cast<const char *>(input.rest()), input.restSize());
    const ListFormat formats[] = {ListFormat::Sparky, ListFormat::Xpk, ListFormat::Ccpn,
                                  ListFormat::Nef, ListFormat::Pipe};
    const std::optional<ListFormat> format =
        choice < 5 ? std::optional<ListFormat>(formats[choice]) : listFormatOf(text);

    std::vector<SeriesSpectrum> series;
    std::string problem;
    if (!readSeriesFile(text, "dir/", &series, &problem) && problem.empty())
        __builtin_trap();  // every refusal says why
    for (const SeriesSpectrum &s : series)
        if (!(s.delay > 0.0f) || s.list.empty())
            __builtin_trap();  // only usable delays and named lists

    if (!format)
        return 0;
    PeakList list;
    ListProblem why;
    if (!readPeakList(text, *format, choice % 2 == 0 ? "" : "tau1", &list, &why)) {
        if (why.reason.empty() || why.line < 0)
            __builtin_trap();  // every refusal says why, and where
        return 0;
    }
    for (const ListPeak &p : list.peaks)
        if (!isAssigned(p.label) || p.line < 1 || matchKey(p.label).empty())
            __builtin_trap();  // only assigned peaks, each on a line
    const SeriesMatch match = matchPeaks({list, list}, {"a", "b"}, choice % 3 == 0);
    if (match.peaks.size() > list.peaks.size())
        __builtin_trap();  // a peak is matched to itself, never split
    for (const MatchedPeak &m : match.peaks)
        if (m.values.size() != 2 || m.sigma.size() != 2 ||
            (m.assignment.isLabel && m.assignment.label.size() > maxLabelLength))
            __builtin_trap();
    return 0;
}
