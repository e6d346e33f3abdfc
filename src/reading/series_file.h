// The series of spectra a run fits: each spectrum's delay and peak list,
// from a series file (--series) or from --lists with --delays.
//
// A series file names one spectrum per line: its delay in seconds, its
// peak list (a path relative to the series file's folder), for a NEF file
// that holds several spectra the spectrum's saveframe, and optionally
// "-noise N", the noise level of that spectrum in its lists' units. Blank
// lines and everything from a word that starts with # are passed over:
//
//     # delay   list             spectrum   noise
//     0.00193   series.nef       tau1       -noise 21000
//     0.00373   series.nef       tau2
#ifndef KOVA_SERIES_FILE_H
#define KOVA_SERIES_FILE_H

#include <optional>
#include <string>
#include <vector>

struct SeriesSpectrum {
    float delay = 0.0f;
    std::string list;      // the peak list's path, as the run opens it
    std::string spectrum;  // the NEF saveframe; empty if not named
    std::optional<float> noise;
    long line = 0;  // of the series file; 0 for --lists
};

// Reads the series file's `text`; `folder` is its folder ("" for the
// current one), which relative list paths are taken from. False, with
// *problem set to e.g. "line 3: the delay \"1.9ms\" is not a number", for a
// line that cannot be read.
bool readSeriesFile(const std::string &text, const std::string &folder,
                    std::vector<SeriesSpectrum> *series, std::string *problem);

// The folder of the file `path` as readSeriesFile takes it.
std::string folderOf(const std::string &path);

#endif
