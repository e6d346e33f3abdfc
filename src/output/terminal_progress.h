// Progress for a person watching: "\rkova: WHAT: K of N UNITS" on standard
// error while it is a terminal, wiped when the work is done; nothing for a
// script, whose standard error stays clean.
#ifndef KOVA_TERMINAL_PROGRESS_H
#define KOVA_TERMINAL_PROGRESS_H

#include <cstddef>
#include <functional>
#include <string>

// The progress callback for `total` units of work (called with the number
// done), or none where standard error is not a terminal.
std::function<void(std::size_t)> terminalProgress(const std::string &what, std::size_t total,
                                                  const std::string &units);

#endif
