// The long options of this release (--mc, --seed N, --tsv, --plot FILE,
// --version). They are whole argument words, taken out of the argument
// vector before the classic command line is joined, so they never meet its
// substring search and a command line without them behaves as it always has.
#ifndef KOVA_EXTENSION_OPTIONS_H
#define KOVA_EXTENSION_OPTIONS_H

#include <string>
#include <vector>

#include "settings.h"

// Sets the long options of `settings` from argv and leaves every other word,
// in order, in `rest` (argv[0] first). On a bad or missing value returns
// false with the message in `error`.
bool takeExtensions(int argc, char **argv, Settings *settings, std::vector<std::string> *rest,
                    std::string *error);

#endif
