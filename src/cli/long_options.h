// The long options (the rows of option_table.h written with --, and -h for
// --help). They are whole argument words, taken out
// of the argument vector before the classic command line is joined, so they
// never meet its substring search and a command line without them behaves as
// it always has.
//
// A value is the next word, or joined by = (--seed=7). The next word is not
// taken when it is itself an option word (--plot --tsv): a forgotten value
// would otherwise swallow the next option and write a file named -noise.
// Another word beginning with -- is refused unless the classic options count
// it as theirs after extra dashes (--tau, --table).
#ifndef KOVA_LONG_OPTIONS_H
#define KOVA_LONG_OPTIONS_H

#include <string>
#include <vector>

#include "cli/settings.h"

// Sets the long options of `settings` from argv and leaves every other word,
// in order, in `rest` (argv[0] first). On an unknown option, a bad, missing or
// misplaced value, or a value option given twice with different values,
// returns false with the first such message in `error`; the words after it are
// still read, so that a later --tsv still sends the message to standard error.
bool takeExtensions(int argc, char **argv, Settings *settings, std::vector<std::string> *rest,
                    std::string *error);

// A word the classic options count as one of theirs: dashes, then tab, tau,
// noise, err or help (-table, --tau, -helpme).
bool isClassicOptionWord(const std::string &word);

#endif
