#include "reading/list_text.h"

#include "text/shown_text.h"
#include "text/whole_number.h"

std::vector<std::string_view> textLines(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r')
            continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

bool listNumber(std::string_view word, float *value)
{
    return readNumberWord(std::string(word), value) == NumberWord::Number;
}

std::string shownField(std::string_view field)
{
    return "\"" + quoteField(std::string(field)) + "\"";
}
