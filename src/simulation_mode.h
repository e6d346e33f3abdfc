// The -err mode from end to end, with the long options.
#ifndef KOVA_SIMULATION_MODE_H
#define KOVA_SIMULATION_MODE_H

#include <cstdio>

#include "settings.h"

// The Monte Carlo run on the clock of --seed, its summary line (or a TSV row
// with --tsv), and the histogram of J with --plot. A picture that cannot be
// written ends the program with status 1, said on `messages`.
void errorSimulationStage(const Settings &settings, std::FILE *messages);

#endif
