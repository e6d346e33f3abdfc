/*
 * Splits text into its non-white runs. Each word is a view into `text`, which must outlive them;
 * empty or all-white text gives no words.
 */
#include "text.h"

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
