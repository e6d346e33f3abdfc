// The default mode from end to end: open the table, fit it, say what the
// reader and the fit had to say, and write the report (and, if asked, the
// precision of every peak and the picture).
#ifndef KOVA_TABLE_MODE_H
#define KOVA_TABLE_MODE_H

#include <cstdio>

#include "settings.h"

// Warnings, notes and stops go to `messages`, the report to standard
// output. Ends the program with status 1 if the table cannot be opened or
// read, is one kova does not read, or the picture cannot be written.
void peakTableStage(const Settings &settings, std::FILE *messages);

#endif
