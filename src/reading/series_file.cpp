/*
 * Reads a series file one line at a time into SeriesSpectrum entries, appended to *series in file
 * order, and stops at the first bad line with a "line N: " message. Entries from lines read before
 * the bad one stay in *series. folderOf gives the folder prefix that relative list paths are
 * joined to.
 */
#include "reading/series_file.h"

#include <cmath>

#include "reading/list_text.h"
#include "text/text.h"

// Keeps the trailing slash so that folder + list joins directly: "runs/series.txt" gives "runs/",
// and "series.txt" gives "" (the current folder). Only '/' counts as a separator.
std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

bool readSeriesFile(const std::string &text, const std::string &folder,
                    std::vector<SeriesSpectrum> *series, std::string *problem)
{
    const std::vector<std::string_view> lines = textLines(text);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        std::vector<std::string_view> words;
        // Only a word that starts with # ends the line; a # inside a word, as in "a#b", stays part
        // of that word.
        for (const std::string_view w : splitWords(lines[n])) {
            if (w[0] == '#')
                break;
            words.push_back(w);
        }
        if (words.empty())
            continue;
        const std::string at = "line " + std::to_string(n + 1) + ": ";
        SeriesSpectrum s;
        s.line = static_cast<long>(n + 1);
        if (!listNumber(words[0], &s.delay)) {
            *problem = at + "the delay " + shownField(words[0]) + " is not a number";
            return false;
        }
        // The negated comparison also turns NaN away, and isfinite turns infinities away, so zero,
        // negative and non-finite delays all fail.
        if (!std::isfinite(s.delay) || !(s.delay > 0.0f)) {
            *problem = at + "the delay " + shownField(words[0]) + " is not finite and above 0";
            return false;
        }
        if (words.size() < 2) {
            *problem = at + "a delay needs its peak list after it";
            return false;
        }
        const std::string list(words[1]);
        // A list path that starts with '/' is used as written; any other path is taken from the
        // series file's folder.
        s.list = list[0] == '/' ? list : folder + list;
        std::size_t k = 2;
        // A third word that is not -noise is the spectrum. So "0.002 a.nef -noise 5" names no
        // spectrum and still reads its noise.
        if (k < words.size() && words[k] != "-noise")
            s.spectrum = std::string(words[k++]);
        if (k < words.size() && words[k] == "-noise") {
            float noise = 0.0f;
            if (k + 1 >= words.size() || !listNumber(words[k + 1], &noise)) {
                *problem = at + "-noise needs a number after it";
                return false;
            }
            s.noise = noise;
            k += 2;
        }
        // Any word left over is refused, e.g. "tau2" in "0.002 a.nef tau1 tau2", or a second
        // -noise.
        if (k < words.size()) {
            *problem = at + shownField(words[k]) +
                       " is more than a line holds (delay, list, spectrum, -noise N)";
            return false;
        }
        series->push_back(s);
    }
    return true;
}
