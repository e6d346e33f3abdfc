// An output file checked before the work: a picture that cannot be written
// should stop the run at once, not after every fit and the whole Monte
// Carlo run (hours on a large table).
#ifndef KOVA_OUTPUT_CHECK_H
#define KOVA_OUTPUT_CHECK_H

#include <string>

// Whether `file` could be written now as OutputFile writes it: for a new
// or regular file by opening it the same way (a temporary made in its
// directory and removed again), so that every refusal of OutputFile::open
// is met here with its message; for a FIFO or device, which opening would
// block on or disturb, by asking for write permission only. Leaves nothing
// behind. On failure *error holds the message, as OutputFile gives it.
bool checkOutputFile(const std::string &file, const std::string &inputTable, std::string *error);

#endif
