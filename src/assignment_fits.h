// Reading a peak table and keeping one fit per assignment number.
#ifndef KOVA_ASSIGNMENT_FITS_H
#define KOVA_ASSIGNMENT_FITS_H

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// One fit per assignment number: the first five fields are the report's,
// the rest say where the fit came from, for the TSV report and the plots.
struct FitRecord {
    float rms = 0.0f;
    float snr = 0.0f;  // peak height / NOISE
    float A = 0.0f;
    float J = 0.0f;

    long line = 0;  // the table line of the fit
    int index = 0;  // that line's field 1
    float height = 0.0f;
    std::vector<float> data;  // its intensities, one per delay
    int refit = 0;            // 1 if a normalised fit was kept
};

struct TableRun {
    enum class Outcome { Read, ReadError, NotThreeD } outcome = Outcome::Read;
    int readErrno = 0;      // for ReadError
    std::string dimension;  // for NotThreeD: "a 2D peak table (...)"
    // The fits by assignment number; a later line's fit replaces an earlier
    // one of the same number.
    std::map<int, FitRecord> M;
    long fits = 0;    // peak lines fitted
    long refits = 0;  // of them, fits a normalised fit replaced
};

// Reads the table to its end, fits every assigned peak line at the delays
// `tau` and writes a warning to `messages` for every line it cannot fit.
// Stops early at a read error or at a VARS line that is not 3D.
TableRun fitTable(std::FILE *table, std::FILE *messages, const std::vector<float> &tau,
                  float NOISE);

// A record to report, in the report's order.
struct Reported {
    int assignment;
    const FitRecord *record;
};
// The records of a run to report: every number from 1 up (record 0 is
// fitted but never reported), ascending.
std::vector<Reported> reportedPeaks(const TableRun &run);

#endif
