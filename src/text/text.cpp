/*
 * Holds the word splitting shared by the command line and the tables, a strict whole-word integer
 * reader, and a bounded printf into a string.
 */
#include "text/text.h"

#include <climits>
#include <cstdarg>
#include <cstdio>

std::vector<std::string_view> splitWords(std::string_view text)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    for (;;) {
        while (i < text.size() && isWhite(text[i]))
            ++i;
        if (i == text.size())
            return words;
        const size_t start = i;
        while (i < text.size() && !isWhite(text[i]))
            ++i;
        words.push_back(text.substr(start, i - start));
    }
}

bool wholeInt(std::string_view word, int *value)
{
    size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == '+' || word[i] == '-'))
        negative = word[i++] == '-';
    // A lone sign, like the empty word, is no number.
    if (i == word.size())
        return false;
    long long v = 0;
    for (; i < word.size(); ++i) {
        if (!isDecimalDigit(word[i]))
            return false;
        v = v * 10 + (word[i] - '0');
        // Stops once v passes INT_MAX + 1, the size of INT_MIN, so v can never overflow a long
        // long; "-2147483648" gets through to the negation, while "2147483648" passes the loop and
        // fails the range check below.
        if (v > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    if (negative)
        v = -v;
    if (v > INT_MAX || v < INT_MIN)
        return false;
    *value = static_cast<int>(v);
    return true;
}

std::string format(const char *fmt, ...)
{
    char s[512];
    va_list args;
    va_start(args, fmt);
    // Output longer than 511 bytes is cut there; vsnprintf still ends s with a NUL, so the
    // returned string is always whole up to the cut.
    std::vsnprintf(s, sizeof s, fmt, args);
    va_end(args);
    return s;
}
