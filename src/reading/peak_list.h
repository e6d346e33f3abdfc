// One spectrum's peak list, as a program other than kova's own tables
// writes it (Sparky and POKY, NMRView and NMRFx, CcpNmr Analysis, NEF) or as
// an nmrPipe table: each peak's assignment, height and volume, and the
// uncertainties the list gives. The readers take a list's whole text.
#ifndef KOVA_PEAK_LIST_H
#define KOVA_PEAK_LIST_H

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "reading/peak_label.h"

struct ListPeak {
    PeakLabel label;
    long line = 0;  // the line the peak starts on, 1-based
    // NaN where the list has no value for the peak.
    float height = NAN;
    float volume = NAN;
    float heightSigma = NAN;  // the list's uncertainty of the height
    float volumeSigma = NAN;
};

struct PeakList {
    int dimensions = 0;
    bool hasHeight = false;  // the list has a height column
    bool hasVolume = false;
    std::vector<ListPeak> peaks;  // the assigned peaks, in the list's order
    long unassigned = 0;          // peaks passed over: no dimension assigned
    long deleted = 0;             // peaks the program marks deleted
    long alternatives = 0;        // further assignments of a peak already read (NEF)
};

// Why a list cannot be read: the line (0 for the list as a whole) and the
// reason ("the heading has no Assignment column").
struct ListProblem {
    long line = 0;
    std::string reason;
};

enum class ListFormat { Sparky, Xpk, Ccpn, Nef, Pipe };

// The names --list-format takes: sparky, xpk, ccpn, nef, pipe.
const char *listFormatName(ListFormat format);
std::optional<ListFormat> listFormatNamed(const std::string &name);

// The format the text of a list is in, told from its first lines: NEF's
// data_ or save_, xpk's "label dataset sw sf", Sparky's heading with
// Assignment and w1, CcpNmr's CSV heading with Assign F1 or Position F1,
// nmrPipe's VARS. nullopt if none.
std::optional<ListFormat> listFormatOf(const std::string &text);

// Reads the list in `text` in `format`; `spectrum` names the NEF saveframe
// (its framecode, with or without save_ and nef_nmr_spectrum_ in front), and
// may be empty when the file holds one spectrum. False, with *problem set,
// for a list that cannot be read.
bool readPeakList(const std::string &text, ListFormat format, const std::string &spectrum,
                  PeakList *list, ListProblem *problem);

// The readers of each format; the same contract as readPeakList.
bool readSparkyList(const std::string &text, PeakList *list, ListProblem *problem);
bool readXpkList(const std::string &text, PeakList *list, ListProblem *problem);
bool readCcpnList(const std::string &text, PeakList *list, ListProblem *problem);
bool readNefList(const std::string &text, const std::string &spectrum, PeakList *list,
                 ListProblem *problem);
bool readPipeList(const std::string &text, PeakList *list, ListProblem *problem);

#endif
