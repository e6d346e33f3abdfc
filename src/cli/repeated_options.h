// Classic options given more than once. Only the first of each is read, as
// the classic line has always read them; a later one with other values is
// named, so that a script that sets -noise twice learns which one counted.
#ifndef KOVA_REPEATED_OPTIONS_H
#define KOVA_REPEATED_OPTIONS_H

#include <string>
#include <vector>

// For each of -tab, -tau, -noise and -err given again with other values, a
// line such as `kova: warning: -noise is given twice, as "45000" and as
// "4500"; the first, "45000", is used`. `words` are the classic line's
// arguments, the program's name first.
std::vector<std::string> repeatedOptionWarnings(const std::vector<std::string> &words);

#endif
