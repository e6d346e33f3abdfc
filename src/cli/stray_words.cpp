// Which words are values is decided as the option reading decides it: the
// table's name is the word after -tab (and option words inside it do not
// count), the delays, noise and ratio the numbers after their options.
#include "cli/stray_words.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "cli/classic_line.h"
#include "cli/long_options.h"
#include "cli/option_table.h"
#include "text/number_word.h"
#include "text/shown_text.h"
#include "text/text.h"

namespace {

bool holdsNoWord(const std::string &arg)
{
    return std::all_of(arg.begin(), arg.end(), isWhite);
}

// Marks the arguments that hold the first `count` values of an option.
// Values read from inside one argument (-tab "p.tab -noise 5") are words of
// that argument, which is an option word itself.
void markValues(const std::vector<std::string> &words, const OptionValues &values,
                std::size_t count, std::vector<bool> *value)
{
    if (values.firstArgument < 0)
        return;
    std::size_t marked = 0;
    for (std::size_t j = static_cast<std::size_t>(values.firstArgument);
         j < words.size() && marked < count; ++j) {
        if (holdsNoWord(words[j]))
            continue;
        (*value)[j] = true;
        ++marked;
    }
}

// How many of the values, from the first, are wholly numbers.
std::size_t leadingNumbers(const OptionValues &values)
{
    std::size_t n = 0;
    float number = 0.0f;
    while (n < values.words.size() &&
           readNumberWord(values.words[n], &number) == NumberWord::Number)
        ++n;
    return n;
}

std::vector<bool> valueArguments(const std::vector<std::string> &words)
{
    std::vector<bool> value(words.size(), false);
    ClassicLine line(words);
    if (const char *found = line.find("-tab")) {
        const OptionValues values = line.valuesAfter(found);
        markValues(words, values, 1, &value);
        line.hideInside(values.firstArgument);
    }
    for (const OptionRow &option : optionTable())
        if (option.style == OptionStyle::Classic && option.numbers)
            if (const char *found = line.find(option.name)) {
                const OptionValues values = line.valuesAfter(found);
                const std::size_t most = static_cast<std::size_t>(option.values);
                // Numbers after -tau beyond its three are refused as delays too many.
                const std::size_t marked = option.values >= 3 ? values.words.size() : most;
                markValues(words, values, std::min(marked, leadingNumbers(values)), &value);
            }
    return value;
}

// Edits (insertions, deletions, changes, swaps of neighbours) from a to b.
std::size_t editDistance(const std::string &a, const std::string &b)
{
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

std::string lowerCase(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// How far `key` is from an option's name: 0 for the name itself, 1 for a
// beginning of it (-n for -noise), else 1 + the edits; -1 when too far.
int closeness(const std::string &key, const std::string &name)
{
    if (key == name)
        return 0;
    if (name.compare(0, key.size(), key) == 0)
        return 1;
    const std::size_t edits = editDistance(key, name);
    return edits <= (key.size() <= 3 ? 1u : 2u) ? 1 + static_cast<int>(edits) : -1;
}

std::string joinedWithOr(const std::vector<std::string> &options)
{
    std::string text;
    for (std::size_t k = 0; k < options.size(); ++k)
        text += (k == 0 ? "" : k + 1 == options.size() ? " or " : ", ") + options[k];
    return text;
}

}  // namespace

std::string meantOption(const std::string &word)
{
    const std::size_t start = std::min(word.find_first_not_of('-'), word.size());
    const std::size_t equals = word.find('=');
    const std::string key = lowerCase(word.substr(start, equals - start));
    if (key.empty())
        return "";
    // -noise=45000: the value is read from the next word, not after the =.
    if (equals != std::string::npos)
        if (const OptionRow *classic = classicOptionOf(word))
            return std::string(classic->name) + " " + quoteField(word.substr(equals + 1));
    int best = -1;
    std::vector<std::string> meant;
    std::vector<std::string> seen;
    for (const OptionRow &option : optionTable()) {
        // --help after -help: the word is the classic one's, as it counts.
        const std::string name = option.name + std::strspn(option.name, "-");
        const bool again = std::find(seen.begin(), seen.end(), name) != seen.end();
        seen.push_back(name);
        const int c = closeness(key, name);
        if (again || c < 0 || (best >= 0 && c > best))
            continue;
        if (c != best)
            meant.clear();
        best = c;
        meant.emplace_back(option.name);
    }
    return joinedWithOr(meant);
}

namespace {

// The value joined to a classic option in words[k] (-noise45000, -tau0.002,
// -err10, -noise=45000, -tab=peaks.tab), or nullopt. A joined value must
// be a number, or follow an =; -table and -noiseLevel stay option words.
std::optional<std::string> joinedValue(const std::string &word)
{
    const OptionRow *option = classicOptionOf(word);
    if (option == nullptr || option->values == 0)
        return std::nullopt;
    const std::size_t end = word.find_first_not_of('-') + std::strlen(option->name) - 1;
    const std::string rest = word.substr(end);
    if (rest.empty() || isWhite(rest[0]))
        return std::nullopt;  // words of the line that follow, as always read
    if (rest.size() > 1 && rest[0] == '=')
        return rest.substr(1);
    const char *begin = rest.c_str();
    char *stop = nullptr;
    std::strtof(begin, &stop);
    if (option->numbers && stop != begin)
        return rest;
    return std::nullopt;
}

// "-tau 0.0029 0.0053 0.0091" for -tau0.0029 followed by two numbers;
// "--delays LIST" for a -tau joined to a list that is not three delays.
std::string spelledOut(const std::vector<std::string> &words, std::size_t k,
                       const std::string &value)
{
    const OptionRow &option = *classicOptionOf(words[k]);
    std::string spelled = std::string(option.name) + " " + value;
    if (option.values < 3)
        return spelled;
    if (value.find(',') != std::string::npos) {
        const std::size_t commas =
            static_cast<std::size_t>(std::count(value.begin(), value.end(), ','));
        if (commas != 2)
            return "--delays " + value;
        std::replace(spelled.begin(), spelled.end(), ',', ' ');
        return spelled;
    }
    float number = 0.0f;
    for (std::size_t j = k + 1, n = 1; j < words.size() && n < 3; ++j, ++n) {
        if (readNumberWord(words[j], &number) != NumberWord::Number)
            break;
        spelled += " " + std::string(splitWords(words[j]).front());
    }
    return spelled;
}

}  // namespace

std::string joinedOptionProblem(const std::vector<std::string> &words)
{
    const std::vector<bool> value = valueArguments(words);
    for (std::size_t k = 1; k < words.size(); ++k) {
        if (value[k])
            continue;
        if (const std::optional<std::string> joined = joinedValue(words[k]))
            return quoteField(words[k]) + ": an option and its value are separate words: " +
                   quoteField(spelledOut(words, k, *joined));
    }
    return "";
}

std::vector<std::string> strayWordWarnings(const std::vector<std::string> &words)
{
    const std::vector<bool> value = valueArguments(words);
    std::vector<std::string> warnings;
    for (std::size_t k = 1; k < words.size(); ++k) {
        const std::string &word = words[k];
        if (value[k] || word.empty() || word[0] != '-' || joinedValue(word))
            continue;
        if (isClassicOptionWord(word) && word.find('=') == std::string::npos)
            continue;
        const std::string meant = meantOption(word);
        warnings.push_back("kova: warning: \"" + quoteField(word) + "\" is not an option (" +
                           (meant.empty() ? "see kova --help" : "did you mean " + meant + "?") +
                           ")");
    }
    return warnings;
}
