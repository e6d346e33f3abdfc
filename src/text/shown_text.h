// Text from outside the program (table fields, file names) as a message may
// show it: every byte that is not printable ASCII written as \xHH, so that no
// escape sequence reaches the terminal and no NUL byte cuts the message short.
#ifndef KOVA_SHOWN_TEXT_H
#define KOVA_SHOWN_TEXT_H

#include <string>
#include <string_view>

// The whole text, every byte outside 0x20..0x7e as \xHH (lower-case hex).
std::string escapeUnprintable(std::string_view text);

// A table's text (a field, a column's name, an option's value) as a warning
// may show it: at most 40 bytes, escaped.
inline std::string quoteField(std::string_view text)
{
    return escapeUnprintable(text.substr(0, 40));
}

// A file name as a message shows it: whole, since a cut name would point at
// the wrong file, and escaped like any other outside text.
inline std::string quoteName(std::string_view name)
{
    return escapeUnprintable(name);
}

#endif
