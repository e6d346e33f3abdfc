// Run control: the joined command line, the classic options found in it,
// the help text, and the ends of a run.
#ifndef KOVA_RUN_CONTROL_H
#define KOVA_RUN_CONTROL_H

#include <cstdio>
#include <string>
#include <vector>

#include "settings.h"

// The words joined into one line, every word followed by one blank.
std::string joinCommandLine(const std::vector<std::string> &words);

// The first place in the line where an option word counts: the start of a
// word, or the end of the first word (the program's name). nullptr if none.
const char *findOption(const char *line, const char *word);

// Sets the classic options found in the joined line (-tab, -tau, -noise,
// -err) and tells whether the run must stop; prints nothing.
enum class InputStop { None, NoRatio, Help };
InputStop readOptions(const char *line, Settings *settings);

// readOptions, then the message of a stop on `messages`: ends the program
// with status 1 after the help text or the missing-ratio message.
void input(const char *line, Settings *settings, std::FILE *messages);

// Writes the message and a line feed to `messages` and ends the program with
// status 1: every stop after a message goes this way.
[[noreturn]] void stop(std::FILE *messages, const std::string &message);

// Registered with atexit: turns a failed write of standard output into status 1.
void close_stdout();

#endif
