// Words of a line: the one notion of white space and of a word that the
// command line and the peak tables share.
#ifndef KOVA_TEXT_H
#define KOVA_TEXT_H

#include <string_view>
#include <vector>

// Blank, tab, line feed, vertical tab, form feed, carriage return: the
// white space of formatted input in the C locale.
inline bool isWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The runs of non-white characters of `text`, in order.
std::vector<std::string_view> splitWords(std::string_view text);

#endif
