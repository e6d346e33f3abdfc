/*
 * Warns about classic options that appear again with other values. Classic rows with values are
 * taken in table order. For each, the first occurrence in the joined line is found and its values
 * are read as text. Each later occurrence's values are then compared with that text.
 */
#include "cli/repeated_options.h"

#include "cli/classic_line.h"
#include "cli/option_table.h"
#include "text/number_word.h"
#include "text/shown_text.h"

namespace {

// The values an occurrence is read with, as one text: the table's name, or
// the numbers (up to the option's count) until a word is no number.
std::string valuesRead(const OptionRow &option, const OptionValues &values)
{
    std::string text;
    float number = 0.0f;
    // A numeric option stops at the first word that is not a number, so -tau 1 2 x reads "1 2".
    // -tab takes its one word whatever it is.
    for (std::size_t k = 0; k < values.words.size() && k < static_cast<std::size_t>(option.values);
         ++k) {
        const std::string &word = values.words[k];
        if (option.numbers && readNumberWord(word, &number) != NumberWord::Number)
            break;
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

std::string quoted(const std::string &text)
{
    return "\"" + quoteField(text) + "\"";
}

}  // namespace

std::vector<std::string> repeatedOptionWarnings(const std::vector<std::string> &words)
{
    std::vector<std::string> warnings;
    if (words.empty())
        return warnings;
    ClassicLine line(words);
    for (const OptionRow &option : optionTable()) {
        if (option.style != OptionStyle::Classic || option.values == 0)
            continue;
        const char *first = line.find(option.name);
        if (first == nullptr)
            continue;
        const OptionValues values = line.valuesAfter(first);
        const std::string used = valuesRead(option, values);
        // A table named like an option (-tab -tab) is a name, not a repeat.
        const long value = option.numbers ? -1 : values.firstArgument;
        for (const char *again = line.findAfter(option.name, first); again != nullptr;
             again = line.findAfter(option.name, again)) {
            const std::size_t k = line.argumentOf(again);
            // A match inside the first occurrence's own argument word is not a second occurrence.
            // For numeric options, -1 matches no argument.
            if (k == line.argumentOf(first) || static_cast<long>(k) == value)
                continue;
            const std::string other = valuesRead(option, line.valuesAfter(again));
            // Values compare as text, so 45000 and 45000.0 still warn.
            if (other != used)
                warnings.push_back("kova: warning: " + std::string(option.name) +
                                   " is given twice, as " + quoted(used) + " and as " +
                                   quoted(other) + "; the first, " + quoted(used) + ", is used");
        }
        // Hiding the table name once -tab is done keeps the -noise in a name like run-noise.tab
        // from counting for later rows.
        if (!option.numbers)
            line.hideInside(values.firstArgument);
    }
    return warnings;
}
