// Every report kova prints on standard output, as text for people or as
// TSV for other programs: the table mode's, the error simulation's line or
// row, and the rows of a J scan.
#ifndef KOVA_REPORT_H
#define KOVA_REPORT_H

#include <cstdio>
#include <string>
#include <vector>

#include "fit/fit_table.h"

struct SimulationErrors;
struct ScanRow;

// An assignment as a TSV field. A field holding a tab, a double quote, CR
// or LF is put in double quotes with its quotes doubled (as RFC 4180 has
// it), so that csv readers (Python, pandas, R) keep it one field. A label
// that starts with =, +, - or @ would be a formula to a spreadsheet, so it
// is written with a ' in front, which makes it text; so is a label that
// starts with ' itself, so that removing one leading ' always gives the
// label back. Numbers never start with one of these.
std::string tsvLabel(const std::string &label);

// One line per reported peak, in the report's order; `precision` is empty,
// or holds one entry per reported peak.
void writeReport(std::FILE *out, const FitTable &fits, const std::vector<Precision> &precision);
// `pointsColumn` adds a last column, points: how many intensities each fit
// used (a series' peak may be missing from some spectra).
void writeReportTsv(std::FILE *out, const FitTable &fits, const std::vector<Precision> &precision,
                    bool pointsColumn = false);

// The -err mode's row: alias is the share of trials outside the basin of
// the reference J.
void writeSimulationTsv(std::FILE *out, float SN, float errA, float errJ, float alias);

// The summary line "S/N: ...    ERR_A: ...    ERR_J: ...".
void printSimulationSummary(std::FILE *out, float SN, const SimulationErrors &e);

// One line per J: "J:   300.00    ERR_A: ...    ERR_J: ...    ALIAS: ...%".
void printScanRows(std::FILE *out, const std::vector<ScanRow> &rows);

// The TSV table: "J err_A err_J alias", %.9g; with a design's name, a
// first column "design" and a second "delays" that hold it.
void writeScanTsvHeader(std::FILE *out, bool named);
void writeScanTsvRows(std::FILE *out, const std::vector<ScanRow> &rows,
                      const char *design = nullptr, const std::string &delays = "");

#endif
