// The default mode from end to end: open the table, fit it, say what the
// reader and the fit had to say, and write the report (and, if asked, the
// precision of every peak and the picture).
#ifndef KOVA_TABLE_MODE_H
#define KOVA_TABLE_MODE_H

#include <cstdio>

#include "cli/settings.h"
#include "output/run_streams.h"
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

#endif
