// Helpers the peak list readers share: lines with their numbers, numbers
// that must be wholly numbers, and a field as a message quotes it.
#ifndef KOVA_LIST_TEXT_H
#define KOVA_LIST_TEXT_H

#include <string>
#include <string_view>
#include <vector>

// The lines of `text` without their ends (LF, CR LF or CR); a UTF-8
// byte-order mark in front is dropped.
std::vector<std::string_view> textLines(std::string_view text);

// A list's value: strtof's float of the whole word (blanks around it
// allowed). False for anything else.
bool listNumber(std::string_view word, float *value);

// A field as messages show it: in double quotes, at most 40 bytes, bytes
// that are not printable ASCII as \xHH.
std::string shownField(std::string_view field);

#endif
