// What a run that goes on is told before anything else: delays that cannot
// be seconds, and long options that have no effect in this run.
#ifndef KOVA_RUN_WARNINGS_H
#define KOVA_RUN_WARNINGS_H

#include <cstdio>
#include <string>
#include <vector>

#include "settings.h"

// The warning lines, each beginning "Warning: ", without line feeds; none
// for a run whose delays and long options are all in order.
std::vector<std::string> runWarnings(const Settings &settings);

// Writes them to `messages`, a line each. The modes call it once the run is
// sure to go on (the table is open), before they print anything else: a
// run that stops at once is told only why it stopped.
void printRunWarnings(const Settings &settings, std::FILE *messages);

#endif
