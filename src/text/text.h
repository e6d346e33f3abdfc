// Words of a line: the one notion of white space and of a word that the
// command line and the peak tables share.
#ifndef KOVA_TEXT_H
#define KOVA_TEXT_H

#include <string>
#include <string_view>
#include <vector>

// Blank, tab, line feed, vertical tab, form feed, carriage return: the
// white space of formatted input in the C locale.
inline bool isWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

// printf into a string of at most 511 bytes, for the pictures' short
// elements. The compiler checks each call's arguments against its format.
__attribute__((format(printf, 1, 2))) std::string format(const char *fmt, ...);

// Whether `text` begins with `prefix`.
inline bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// The runs of non-white characters of `text`, in order.
std::vector<std::string_view> splitWords(std::string_view text);

// An optionally signed decimal integer that fits in 32 bits, the whole
// word: the form assignment numbers and integer columns are read in.
bool wholeInt(std::string_view word, int *value);

#endif
