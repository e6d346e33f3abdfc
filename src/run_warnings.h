// What a run that goes on is told before anything else: delays that cannot
// be seconds, and long options that have no effect in this run.
#ifndef KOVA_RUN_WARNINGS_H
#define KOVA_RUN_WARNINGS_H

#include <string>
#include <vector>

#include "settings.h"

// The warning lines, each beginning "Warning: ", without line feeds; none
// for a run whose delays and long options are all in order.
std::vector<std::string> runWarnings(const Settings &settings);

#endif
