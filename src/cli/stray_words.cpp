// Which words are values is decided as the option reading decides it: the
// table's name is the word after -tab (and option words inside it do not
// count), the delays, noise and ratio the numbers after their options.
#include "cli/stray_words.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

#include "cli/classic_line.h"
#include "cli/long_options.h"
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
    const struct {
        const char *word;
        std::size_t most;
    } numeric[] = {{"-tau", words.size()}, {"-noise", 1}, {"-err", 1}};
    for (const auto &option : numeric)
        if (const char *found = line.find(option.word)) {
            const OptionValues values = line.valuesAfter(found);
            markValues(words, values, std::min(option.most, leadingNumbers(values)), &value);
        }
    return value;
}

const char *const classicNames[] = {"tab", "tau", "noise", "err", "help"};
const char *const longNames[] = {"mc", "seed", "tsv", "plot", "delays", "j-range", "version"};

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
    if (equals != std::string::npos && isClassicOptionWord(word))
        for (const char *name : classicNames)
            if (key.compare(0, std::char_traits<char>::length(name), name) == 0)
                return "-" + std::string(name) + " " + quoteField(word.substr(equals + 1));
    int best = -1;
    std::vector<std::string> meant;
    const auto consider = [&](const char *name, const char *dashes) {
        const int c = closeness(key, name);
        if (c < 0 || (best >= 0 && c > best))
            return;
        if (c != best)
            meant.clear();
        best = c;
        meant.push_back(dashes + std::string(name));
    };
    for (const char *name : classicNames)
        consider(name, "-");
    for (const char *name : longNames)
        consider(name, "--");
    return joinedWithOr(meant);
}

std::vector<std::string> strayWordWarnings(const std::vector<std::string> &words)
{
    const std::vector<bool> value = valueArguments(words);
    std::vector<std::string> warnings;
    for (std::size_t k = 1; k < words.size(); ++k) {
        const std::string &word = words[k];
        if (value[k] || word.empty() || word[0] != '-')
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
