// An option word counts only where it begins a word, or where it ends the
// program's name (a kova installed as kova-err runs the error simulation):
// inside a file name such as ubq-tau-series.tab it would silently replace
// the options given after it.
#include "cli/classic_line.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "text/text.h"

std::string joinCommandLine(const std::vector<std::string> &words)
{
    std::string line;
    for (const std::string &word : words) {
        line += word;
        line += ' ';
    }
    return line;
}

namespace {

// Where an option word counts: at the start of a word (after extra dashes
// too, so that --tau works as -tau), or at the end of the first word.
bool counts(const char *line, const char *at, std::size_t length)
{
    const char *start = at;
    while (start > line && start[-1] == '-')
        --start;
    if (start == line || isWhite(start[-1]))
        return true;
    const char *first = line;
    while (*first != '\0' && isWhite(*first))
        ++first;
    const char *firstEnd = first;
    while (*firstEnd != '\0' && !isWhite(*firstEnd))
        ++firstEnd;
    return at > first && at + length == firstEnd;
}

template <typename Hidden>
const char *findCounting(const char *line, const char *from, const char *word, Hidden hidden)
{
    const std::size_t length = std::strlen(word);
    for (const char *at = std::strstr(from, word); at != nullptr; at = std::strstr(at + 1, word))
        if (counts(line, at, length) && !hidden(static_cast<std::size_t>(at - line)))
            return at;
    return nullptr;
}

bool holdsNoWord(const std::string &arg)
{
    return std::all_of(arg.begin(), arg.end(), isWhite);
}

}  // namespace

ClassicLine::ClassicLine(std::vector<std::string> args)
    : args_(std::move(args)), line_(joinCommandLine(args_))
{
    std::size_t start = 0;
    for (const std::string &arg : args_) {
        starts_.push_back(start);
        start += arg.size() + 1;
    }
}

const char *ClassicLine::find(const char *word) const
{
    return findCounting(line_.c_str(), line_.c_str(), word,
                        [this](std::size_t at) { return isHidden(at); });
}

const char *ClassicLine::findAfter(const char *word, const char *after) const
{
    return findCounting(line_.c_str(), after + 1, word,
                        [this](std::size_t at) { return isHidden(at); });
}

std::size_t ClassicLine::argumentOf(const char *found) const
{
    return argumentAt(static_cast<std::size_t>(found - line_.c_str()));
}

OptionValues ClassicLine::valuesAfter(const char *found) const
{
    const std::size_t at = static_cast<std::size_t>(found - line_.c_str());
    const std::size_t k = argumentAt(at);
    const std::string &holder = args_[k];
    OptionValues values;
    if (std::none_of(holder.begin() + static_cast<std::ptrdiff_t>(at - starts_[k]), holder.end(),
                     isWhite)) {
        for (std::size_t j = k + 1; j < args_.size(); ++j) {
            if (holdsNoWord(args_[j]))
                continue;
            if (values.words.empty())
                values.firstArgument = static_cast<long>(j);
            values.words.push_back(args_[j]);
        }
        return values;
    }
    const std::size_t wordEnd = line_.find_first_of(" \t\n\v\f\r", at);
    for (const std::string_view word : splitWords(std::string_view(line_).substr(wordEnd)))
        values.words.emplace_back(word);
    return values;
}

bool ClassicLine::isHidden(std::size_t at) const
{
    if (hidden_ < 0)
        return false;
    const std::size_t begin = starts_[static_cast<std::size_t>(hidden_)];
    const std::size_t end = begin + args_[static_cast<std::size_t>(hidden_)].size();
    if (at <= begin || at >= end)
        return false;
    // At the argument's start, after dashes only, the word counts as in any
    // other argument (-tab -noise 5 reads a table named -noise and noise 5).
    return line_.find_first_not_of('-', begin) < at;
}

std::size_t ClassicLine::argumentAt(std::size_t at) const
{
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), at);
    return static_cast<std::size_t>(after - starts_.begin()) - 1;
}
