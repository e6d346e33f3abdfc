// Run control: the classic options found in the command line, the help
// text, and the ends of a run.
#ifndef KOVA_RUN_CONTROL_H
#define KOVA_RUN_CONTROL_H

#include <cstdio>
#include <string>
#include <vector>

#include "cli/settings.h"
#include "text/stage_end.h"

// Sets the classic options (-tab, -tau, -noise, -err) found in the argument
// words (the program's name first, the long options taken out) and tells
// whether the run must stop; prints nothing. For a BadValue, *problem says
// what is wrong, e.g. -noise takes a number, not "45,000"; delays that are
// not finite and above 0, more than three after -tau, or a set no series
// can have (delay_set.h) are BadValues too. The options are read in that
// order and the first stop wins; -help is looked for last.
enum class InputStop { None, NoRatio, Help, BadValue };
InputStop readOptions(const std::vector<std::string> &words, Settings *settings,
                      std::string *problem);

// readOptions, and how the run ends if it stops: status 1 after the help
// text, the missing-ratio message or "kova: " and the problem of a bad
// value. Prints nothing itself.
StageEnd input(const std::vector<std::string> &words, Settings *settings);

#endif
