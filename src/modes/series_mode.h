// The series mode: a peak list per spectrum (--series FILE, or --lists
// with --delays), read, matched by assignment, and fitted and reported as a
// table is (values in the spectra's own units; each point's noise the
// list's uncertainty where it gives one, else the spectrum's -noise in the
// series file, else -noise).
#ifndef KOVA_SERIES_MODE_H
#define KOVA_SERIES_MODE_H

#include <cstdio>

#include "cli/settings.h"
#include "modes/table_mode.h"
#include "output/run_streams.h"
#include "text/stage_end.h"

// Whether the command line asked for a series rather than a table.
bool asksForSeries(const Settings &settings);

// Reads, matches, fits and reports the series. Every message but the
// report goes to `streams.notes` (standard error); a series or list that
// cannot be used stops the run with one line and status 1 before any fit.
StageEnd seriesStage(const Settings &settings, const TableStreams &streams);

// The mode as main runs it: the report on the run's report stream, every
// message with its notes (standard error).
StageEnd seriesMode(const Settings &settings, const RunStreams &streams);

#endif
