/*
 * Reads each long option's value text into the shared Settings through a LongOptionPass, with one
 * parser for each option row. A parser checks the whole value first and returns notItsValue's
 * message when it cannot take it. It then checks for a repeat, which must read to the same value
 * or givenTwice names both texts. Only after both checks does it write the setting and keep the
 * text. A repeat is detected either by a setting that has left its unset state (empty, 0, no
 * optional) or by a given flag or kept text where the unset value could itself be given.
 */
#include "cli/option_values.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "output/svg_plot.h"
#include "reading/delay_count.h"
#include "text/number_word.h"
#include "text/shown_text.h"

namespace {

// A value as messages show it: at most 40 bytes, control bytes as \xHH.
std::string quoted(const std::string &text)
{
    return "\"" + quoteField(text) + "\"";
}

// "--seed takes a whole number from 0 to 4294967295, not \"x\"".
std::string notItsValue(const OptionRow &row, const std::string &value)
{
    return std::string(row.name) + " takes " + row.takes + ", not " + quoted(value);
}

std::string givenTwice(const char *name, const std::string &first, const std::string &second)
{
    return std::string(name) + " is given twice, as " + quoted(first) + " and as " + quoted(second);
}

// A whole number from 0 to 4294967295, digits only.
bool parseSeed(const std::string &text, std::uint32_t *seed)
{
    // Ten digits at most keeps v below 10^10, so the unsigned long long cannot overflow before the
    // range check. "007" gives 7, while "4294967296" passes the length test and fails the range.
    if (text.empty() || text.size() > 10)
        return false;
    unsigned long long v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    if (v > 4294967295ULL)
        return false;
    *seed = static_cast<std::uint32_t>(v);
    return true;
}

// "0.00193,0.00373,0.00722": each item wholly a number, finite and above 0.
std::string readDelayList(const std::string &list, std::vector<float> *delays)
{
    std::size_t from = 0;
    for (;;) {
        // With no further comma, substr with length npos - from takes the rest of the list, so the
        // last item needs no special case. An empty item, as in "1,,2" or after a trailing comma,
        // is read like any other.
        const std::size_t comma = list.find(',', from);
        const std::string item = list.substr(from, comma - from);
        float delay = 0.0f;
        if (readNumberWord(item, &delay) != NumberWord::Number)
            return "--delays takes numbers, not " + quoted(item);
        if (!std::isfinite(delay) || !(delay > 0.0f))
            return "--delays: delays must be finite and above 0, not " + quoted(item);
        delays->push_back(delay);
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    const std::size_t n = delays->size();
    // The count is checked only once every item has been read, so a bad item is reported before a
    // wrong count.
    if (n < static_cast<std::size_t>(minDelays) || n > static_cast<std::size_t>(maxDelays))
        return "--delays takes " + std::to_string(minDelays) + " to " + std::to_string(maxDelays) +
               " delays; " + quoted(list) + " has " + std::to_string(n);
    return "";
}

// "120,480": two finite numbers with 0 < lo < hi.
bool readRising(const std::string &text, float *lo, float *hi)
{
    // Only the first comma splits, so in "1,2,3" the high part is "2,3". The low end must be above
    // 0, unlike that of --j-range.
    const std::size_t comma = text.find(',');
    return comma != std::string::npos &&
           readNumberWord(text.substr(0, comma), lo) == NumberWord::Number &&
           readNumberWord(text.substr(comma + 1), hi) == NumberWord::Number && std::isfinite(*lo) &&
           std::isfinite(*hi) && *lo > 0.0f && *lo < *hi;
}

// A value given before, as the message about a repeat shows it.
std::string shownPair(float lo, float hi)
{
    // %g prints the stored floats, so a repeat message shows the earlier pair as read, not as it
    // was written.
    char s[64];
    std::snprintf(s, sizeof s, "%g,%g", static_cast<double>(lo), static_cast<double>(hi));
    return s;
}

}  // namespace

std::string takeSeed(const OptionRow &row, const std::string &text, LongOptionPass *pass)
{
    std::uint32_t seed = 0;
    if (!parseSeed(text, &seed))
        return notItsValue(row, text);
    // Seeds are compared as numbers, so 7 and 007 agree. seedGiven is needed because 0 is itself a
    // valid seed.
    if (pass->settings->seedGiven && seed != pass->settings->seed)
        return givenTwice("--seed", pass->seedText, text);
    pass->settings->seed = seed;
    pass->settings->seedGiven = true;
    pass->seedText = text;
    return "";
}

std::string takePlot(const OptionRow &row, const std::string &file, LongOptionPass *pass)
{
    // An empty value (--plot=) is refused in the option's own wording. An empty plotFile is what
    // marks the option as not yet given, and names are compared as text.
    if (file.empty())
        return std::string(row.name) + " takes " + row.takes;
    if (!pass->settings->plotFile.empty() && file != pass->settings->plotFile)
        return givenTwice("--plot", pass->plotText, file);
    pass->settings->plotFile = file;
    pass->plotText = file;
    return "";
}

std::string takeDelays(const OptionRow &row, const std::string &list, LongOptionPass *pass)
{
    if (list.empty())
        return std::string(row.name) + " takes " + row.takes;
    // The list is read into a local vector so that a refused list leaves tau unchanged.
    std::vector<float> delays;
    const std::string problem = readDelayList(list, &delays);
    if (!problem.empty())
        return problem;
    // delaysGiven, not tau's contents, marks a repeat, because -tau and the defaults also fill
    // tau. Lists compare as floats, so 0.002 and 2e-3 agree.
    if (pass->settings->delaysGiven && delays != pass->settings->tau)
        return givenTwice("--delays", pass->delaysText, list);
    pass->settings->tau = delays;
    pass->settings->delaysGiven = true;
    pass->delaysText = list;
    return "";
}

// "50,700": the window of the global J search, Hz.
std::string takeJRange(const OptionRow &row, const std::string &text, LongOptionPass *pass)
{
    const std::size_t comma = text.find(',');
    float lo = 0.0f;
    float hi = 0.0f;
    const bool two = comma != std::string::npos &&
                     readNumberWord(text.substr(0, comma), &lo) == NumberWord::Number &&
                     readNumberWord(text.substr(comma + 1), &hi) == NumberWord::Number;
    // Unlike --j-scan, the low end may be 0: "0,700" is taken, but "700,50" and "50,50" are not.
    if (!two || !std::isfinite(lo) || !std::isfinite(hi) || !(lo >= 0.0f) || !(lo < hi))
        return notItsValue(row, text);
    const JWindow window{lo, hi};
    const std::optional<JWindow> &given = pass->settings->jRange;
    if (given && (given->lo != lo || given->hi != hi))
        return givenTwice("--j-range", pass->jRangeText, text);
    pass->settings->jRange = window;
    pass->jRangeText = text;
    return "";
}

std::string takeIntensities(const OptionRow &row, const std::string &text, LongOptionPass *pass)
{
    const std::optional<NoiseKind> kind = noiseKindNamed(text);
    if (!kind)
        return notItsValue(row, text);
    const std::optional<NoiseKind> &given = pass->settings->intensities;
    if (given && *given != *kind)
        return givenTwice("--intensities", pass->intensitiesText, text);
    pass->settings->intensities = kind;
    pass->intensitiesText = text;
    return "";
}

std::string takeReferenceNoise(const OptionRow &row, const std::string &text, LongOptionPass *pass)
{
    float f = 0.0f;
    if (readNumberWord(text, &f) != NumberWord::Number || !std::isfinite(f) || !(f >= 0.0f))
        return notItsValue(row, text);
    // The kept text, not the number, marks a repeat: the usage gives 1 as the default, so the
    // setting alone cannot show whether the option was given.
    if (!pass->referenceNoiseText.empty() && pass->settings->referenceNoise != f)
        return givenTwice("--reference-noise", pass->referenceNoiseText, text);
    pass->settings->referenceNoise = f;
    pass->referenceNoiseText = text;
    return "";
}

std::string takePlotColumns(const OptionRow &row, const std::string &text, LongOptionPass *pass)
{
    // At most four digits keeps std::stoi in range. Text with any other character becomes 0 and
    // fails the range, as "0" itself does.
    const bool digits = !text.empty() && text.size() <= 4 &&
                        text.find_first_not_of("0123456789") == std::string::npos;
    const int n = digits ? std::stoi(text) : 0;
    if (n < 1 || n > maxPlotColumns)
        return notItsValue(row, text);
    // 0 is never accepted, so a plotColumns of 0 means not given. The earlier value is shown as a
    // number, so "08" appears as "8".
    if (pass->settings->plotColumns != 0 && pass->settings->plotColumns != n)
        return givenTwice("--plot-columns", std::to_string(pass->settings->plotColumns), text);
    pass->settings->plotColumns = n;
    return "";
}

std::string takeJScan(const OptionRow &row, const std::string &text, LongOptionPass *pass)
{
    float lo = 0.0f;
    float hi = 0.0f;
    if (!readRising(text, &lo, &hi))
        return notItsValue(row, text);
    std::optional<JWindow> &given = pass->settings->jScan;
    if (given && (given->lo != lo || given->hi != hi))
        return givenTwice("--j-scan", shownPair(given->lo, given->hi), text);
    given = JWindow{lo, hi};
    return "";
}

std::string takeJStep(const OptionRow &row, const std::string &text, LongOptionPass *pass)
{
    float step = 0.0f;
    if (readNumberWord(text, &step) != NumberWord::Number || !std::isfinite(step) || !(step > 0.0f))
        return notItsValue(row, text);
    Settings &s = *pass->settings;
    // jStepGiven marks a repeat because jStep has a value of its own before any --j-step (the
    // usage gives 10).
    if (s.jStepGiven && s.jStep != step) {
        char first[32];
        std::snprintf(first, sizeof first, "%g", static_cast<double>(s.jStep));
        return givenTwice("--j-step", first, text);
    }
    s.jStep = step;
    s.jStepGiven = true;
    return "";
}

std::string takeDesign(const OptionRow &row, const std::string &text, LongOptionPass *pass)
{
    int n = 0;
    // Two digits at most, so "100" is refused before stoi. A design of 0 is never accepted and
    // therefore means not given.
    const bool digits = !text.empty() && text.size() <= 2 &&
                        text.find_first_not_of("0123456789") == std::string::npos;
    if (digits)
        n = std::stoi(text);
    if (!digits || n < minDelays || n > maxDelays)
        return notItsValue(row, text);
    if (pass->settings->design != 0 && pass->settings->design != n)
        return givenTwice("--design", std::to_string(pass->settings->design), text);
    pass->settings->design = n;
    return "";
}

std::string takeDelayRange(const OptionRow &row, const std::string &text, LongOptionPass *pass)
{
    float lo = 0.0f;
    float hi = 0.0f;
    if (!readRising(text, &lo, &hi))
        return notItsValue(row, text);
    std::optional<DelayRange> &given = pass->settings->delayRange;
    if (given && (given->min != lo || given->max != hi))
        return givenTwice("--delay-range", shownPair(given->min, given->max), text);
    given = DelayRange{lo, hi};
    return "";
}

std::string takeSeries(const OptionRow &row, const std::string &file, LongOptionPass *pass)
{
    if (file.empty())
        return std::string(row.name) + " takes " + row.takes;
    if (!pass->settings->seriesFile.empty() && file != pass->settings->seriesFile)
        return givenTwice("--series", pass->seriesText, file);
    pass->settings->seriesFile = file;
    pass->seriesText = file;
    return "";
}

std::string takeLists(const OptionRow &row, const std::string &text, LongOptionPass *pass)
{
    std::vector<std::string> lists;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = text.find(',', from);
        lists.push_back(text.substr(from, comma - from));
        // One empty item refuses the whole list, as in "a,,b" or "a,". An empty value also gives
        // one empty item and is refused.
        if (lists.back().empty())
            return notItsValue(row, text);
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    // An empty list means not given. Lists compare item by item, so the same files in another
    // order count as a different value.
    if (!pass->settings->lists.empty() && lists != pass->settings->lists)
        return givenTwice("--lists", pass->listsText, text);
    pass->settings->lists = lists;
    pass->listsText = text;
    return "";
}

std::string takeListFormat(const OptionRow &row, const std::string &text, LongOptionPass *pass)
{
    const std::optional<ListFormat> format = listFormatNamed(text);
    if (!format)
        return notItsValue(row, text);
    const std::optional<ListFormat> &given = pass->settings->listFormat;
    if (given && *given != *format)
        return givenTwice("--list-format", pass->listFormatText, text);
    pass->settings->listFormat = format;
    pass->listFormatText = text;
    return "";
}

std::string takeIntensity(const OptionRow &row, const std::string &text, LongOptionPass *pass)
{
    if (text != "height" && text != "volume")
        return notItsValue(row, text);
    // The kept text marks a repeat, since volumes is false both for "height" and when --intensity
    // was never given.
    if (!pass->intensityText.empty() && text != pass->intensityText)
        return givenTwice("--intensity", pass->intensityText, text);
    pass->settings->volumes = text == "volume";
    pass->intensityText = text;
    return "";
}
