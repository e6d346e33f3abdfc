// The -err mode from end to end, with the long options.
#ifndef KOVA_SIMULATION_MODE_H
#define KOVA_SIMULATION_MODE_H

#include <cstdio>

#include "cli/settings.h"
#include "output/run_streams.h"
#include "text/stage_end.h"

// The Monte Carlo run on the clock of --seed, its summary line (or a TSV row
// with --tsv), and the histogram of J with --plot. A picture that cannot be
// written stops the run with status 1; warnings go to `messages`.
StageEnd errorSimulationStage(const Settings &settings, const RunStreams &streams);

#endif
