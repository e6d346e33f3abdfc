#include "text/number_word.h"

#include <cstdlib>

#include "text/text.h"

NumberWord readNumberWord(const std::string &word, float *value)
{
    const char *begin = word.c_str();
    char *end = nullptr;
    const float v = std::strtof(begin, &end);
    if (end == begin)
        return NumberWord::NotANumber;
    while (*end != '\0' && isWhite(*end))
        ++end;
    // An embedded NUL ends strtof's text early: the word is not all number.
    if (end != begin + word.size())
        return NumberWord::HalfRead;
    *value = v;
    return NumberWord::Number;
}
