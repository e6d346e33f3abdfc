// Words of the classic line that look like options and are none. The
// classic line passes over every word it does not know, so a mistyped
// option (-nosie 45000, -mc, -delays LIST, -noise=45000) used to vanish and
// leave a report that looked fine; it is named now, on standard error,
// while the run goes on as it always has.
#ifndef KOVA_STRAY_WORDS_H
#define KOVA_STRAY_WORDS_H

#include <string>
#include <vector>

// For every word after the program's name that begins with '-' and is no
// classic option word, no option's value and not the table's name, a line
// such as `kova: warning: "-nosie" is not an option (did you mean -noise?)`.
// `words` are the classic line's arguments, the program's name first.
std::vector<std::string> strayWordWarnings(const std::vector<std::string> &words);

// A classic option written joined to its value, as formatted input never
// read it (-noise45000, -tau0.002, -err10, -noise=45000, -tab=peaks.tab):
// the problem that stops the run, with the option spelled out, e.g.
// `-noise45000: an option and its value are separate words: -noise 45000`;
// "" when there is none. The first such word is named.
std::string joinedOptionProblem(const std::vector<std::string> &words);

// What `word` was probably meant as ("-noise", "--mc", "-noise 45000",
// "-tab or -tau"), or "" when nothing is close.
std::string meantOption(const std::string &word);

#endif
