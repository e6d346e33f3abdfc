// Planning the experiment: -err with --j-scan (the error simulation at every
// J of a range) and --design (delays suggested for that range).
#ifndef KOVA_PLANNING_MODE_H
#define KOVA_PLANNING_MODE_H

#include <cstdio>
#include <string>

#include "cli/settings.h"
#include "output/run_streams.h"
#include "text/stage_end.h"

// What is wrong with the planning options of a run as a whole (each was
// read on its own already): --design without -err or --j-scan, or with
// --delays or -tau; --j-scan without -err; --j-step or --delay-range
// without what they qualify; a step larger than the range, or one giving
// more J values than a scan runs. Empty when nothing is wrong.
std::string planningProblem(const Settings &settings);

// The run of -err with --j-scan: a row per J (text or --tsv) and the
// picture with --plot; with --design, the suggested delays first, then the
// rows for them and for as many delays spread evenly. A picture that
// cannot be written stops the run with status 1.
StageEnd jScanStage(const Settings &settings, const RunStreams &streams);

#endif
