// The default mode from end to end: open the table, fit it, say what the
// reader and the fit had to say, and write the report (and, if asked, the
// precision of every peak and the picture).
#ifndef KOVA_TABLE_MODE_H
#define KOVA_TABLE_MODE_H

#include <cstdio>
#include <string>

#include "cli/settings.h"
#include "fit/fit_table.h"
#include "output/run_streams.h"
#include "precision/noise_kind.h"
#include "text/stage_end.h"

// Where the stage reads and writes. `messages` takes the warnings and notes
// a report is read with (standard output, or standard error beside a TSV
// report); `notes` those that never go into a report (standard error).
struct TableStreams {
    std::FILE *table;
    std::FILE *report;
    std::FILE *messages;
    std::FILE *notes;
};

// The mode as main runs it: --mc without -noise refused, the table opened
// (standard input for "-"), then peakTableStage with the report on standard
// output and the notes on standard error. Stops with status 1 if the table
// cannot be opened.
StageEnd tableMode(const Settings &settings, const RunStreams &streams);

// The table read, fitted and reported (with --mc, the precision of every
// peak; with --plot, the picture). Stops with status 1 if the table cannot
// be read, is one kova does not read, or the picture cannot be written.
StageEnd peakTableStage(const Settings &settings, const TableStreams &streams);

// How a run's fits are rated and reported.
struct FitsReport {
    NoiseKind kind = NoiseKind::ReferenceRatios;  // of the intensities
    bool kindGiven = false;                       // by --intensities
    // The note that names the kind, if not the table's own (empty).
    std::string kindNote;
    bool pointsColumn = false;  // the TSV says how many points each fit used
    std::string input;          // a file the picture must never replace
    // For the picture's header: the input as messages name it, what it is
    // ("table", "series"), how the kind was known if not from the table, and
    // the peaks that gave no fit.
    std::string source;
    std::string what = "table";
    std::string kindWhy;
    long notFitted = 0;
};

// The fitted table rated (chi2), reported on `streams.report` (text or
// TSV; with --mc, every peak's precision), the fits that do not match the
// noise named, and the picture drawn if asked: what a table run and a
// series of lists share once their fits are made.
StageEnd reportFits(const Settings &settings, const TableStreams &streams, FitTable *fits,
                    const FitsReport &how);

#endif
