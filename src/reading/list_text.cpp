/*
 * Splits a peak list's text into lines and reads or shows single fields for the list readers. Each
 * line and field is a view into the caller's text, so the text must outlive what these return.
 */
#include "reading/list_text.h"

#include "text/number_word.h"
#include "text/shown_text.h"

std::vector<std::string_view> textLines(std::string_view text)
{
    // A UTF-8 byte-order mark is dropped only at the very start, before any line is cut.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::vector<std::string_view> lines;
    // With no CR anywhere, only LF ends a line. Once any CR is present, CR, LF and CR LF each end
    // one, so "a\rb\nc" gives a, b and c.
    const bool carriageReturns = text.find('\r') != std::string_view::npos;
    std::size_t start = 0;
    while (start < text.size()) {
        if (!carriageReturns) {
            const std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos)
                break;
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
            continue;
        }
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            break;
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        // CR LF counts as one line end; without this step "a\r\nb" would give a, an empty line,
        // and b.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    // A last line with no end is kept. A text that ends in a line end gives no empty last line,
    // and an empty text gives no lines.
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

bool listNumber(std::string_view word, float *value)
{
    // Only a NumberWord::Number counts; any other kind of word makes this false.
    return readNumberWord(std::string(word), value) == NumberWord::Number;
}

std::string shownField(std::string_view field)
{
    return "\"" + quoteField(std::string(field)) + "\"";
}
