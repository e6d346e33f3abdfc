#include "cli/long_options.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "fit/fit.h"
#include "output/svg_plot.h"
#include "text/number_word.h"
#include "text/shown_text.h"
#include "text/text.h"

namespace {

// A value as messages show it: at most 40 bytes, control bytes as \xHH.
std::string quoted(const std::string &text)
{
    return "\"" + quoteField(text) + "\"";
}

// A word meant as an option, not as a value.
bool isOptionWord(const std::string &word)
{
    return startsWith(word, "--") || isClassicOptionWord(word);
}

// What the long options' values have been so far, for repeats.
struct Pass {
    int argc;
    char **argv;
    int k;  // the word being read
    Settings *settings;
    std::string seedText, plotText, delaysText, jRangeText, intensitiesText;
};

std::string givenTwice(const char *name, const std::string &first, const std::string &second)
{
    return std::string(name) + " is given twice, as " + quoted(first) + " and as " + quoted(second);
}

// A whole number from 0 to 4294967295, digits only.
bool parseSeed(const std::string &text, std::uint32_t *seed)
{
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

const char *const seedTakes = "a whole number from 0 to 4294967295";
const char *const plotTakes = "the name of the SVG file to write";
const char *const delaysTakes = "3 to 64 delays in seconds, comma-separated";
const char *const jRangeTakes = "two numbers LO,HI in Hz with 0 <= LO < HI";
const char *const intensitiesTakes = "first-ratios, reference-ratios or height-units";
const char *const plotColumnsTakes = "a whole number of columns from 1 to 1000";

std::string takeSeed(const std::string &text, Pass *pass)
{
    std::uint32_t seed = 0;
    if (!parseSeed(text, &seed))
        return std::string("--seed takes ") + seedTakes + ", not " + quoted(text);
    if (pass->settings->seedGiven && seed != pass->settings->seed)
        return givenTwice("--seed", pass->seedText, text);
    pass->settings->seed = seed;
    pass->settings->seedGiven = true;
    pass->seedText = text;
    return "";
}

std::string takePlot(const std::string &file, Pass *pass)
{
    if (file.empty())
        return std::string("--plot takes ") + plotTakes;
    if (!pass->settings->plotFile.empty() && file != pass->settings->plotFile)
        return givenTwice("--plot", pass->plotText, file);
    pass->settings->plotFile = file;
    pass->plotText = file;
    return "";
}

// "0.00193,0.00373,0.00722": each item wholly a number, finite and above 0.
std::string readDelayList(const std::string &list, std::vector<float> *delays)
{
    std::size_t from = 0;
    for (;;) {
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
    if (n < static_cast<std::size_t>(minDelays) || n > static_cast<std::size_t>(maxDelays))
        return "--delays takes " + std::to_string(minDelays) + " to " + std::to_string(maxDelays) +
               " delays; " + quoted(list) + " has " + std::to_string(n);
    return "";
}

std::string takeDelays(const std::string &list, Pass *pass)
{
    if (list.empty())
        return std::string("--delays takes ") + delaysTakes;
    std::vector<float> delays;
    const std::string problem = readDelayList(list, &delays);
    if (!problem.empty())
        return problem;
    if (pass->settings->delaysGiven && delays != pass->settings->tau)
        return givenTwice("--delays", pass->delaysText, list);
    pass->settings->tau = delays;
    pass->settings->delaysGiven = true;
    pass->delaysText = list;
    return "";
}

// "50,700": the window of the global J search, Hz.
std::string takeJRange(const std::string &text, Pass *pass)
{
    const std::size_t comma = text.find(',');
    float lo = 0.0f;
    float hi = 0.0f;
    const bool two = comma != std::string::npos &&
                     readNumberWord(text.substr(0, comma), &lo) == NumberWord::Number &&
                     readNumberWord(text.substr(comma + 1), &hi) == NumberWord::Number;
    if (!two || !std::isfinite(lo) || !std::isfinite(hi) || !(lo >= 0.0f) || !(lo < hi))
        return std::string("--j-range takes ") + jRangeTakes + ", not " + quoted(text);
    const JWindow window{lo, hi};
    const std::optional<JWindow> &given = pass->settings->jRange;
    if (given && (given->lo != lo || given->hi != hi))
        return givenTwice("--j-range", pass->jRangeText, text);
    pass->settings->jRange = window;
    pass->jRangeText = text;
    return "";
}

std::string takeIntensities(const std::string &text, Pass *pass)
{
    const std::optional<NoiseKind> kind = noiseKindNamed(text);
    if (!kind)
        return std::string("--intensities takes ") + intensitiesTakes + ", not " + quoted(text);
    const std::optional<NoiseKind> &given = pass->settings->intensities;
    if (given && *given != *kind)
        return givenTwice("--intensities", pass->intensitiesText, text);
    pass->settings->intensities = kind;
    pass->intensitiesText = text;
    return "";
}

std::string takePlotColumns(const std::string &text, Pass *pass)
{
    const bool digits = !text.empty() && text.size() <= 4 &&
                        text.find_first_not_of("0123456789") == std::string::npos;
    const int n = digits ? std::stoi(text) : 0;
    if (n < 1 || n > maxPlotColumns)
        return std::string("--plot-columns takes ") + plotColumnsTakes + ", not " + quoted(text);
    if (pass->settings->plotColumns != 0 && pass->settings->plotColumns != n)
        return givenTwice("--plot-columns", std::to_string(pass->settings->plotColumns), text);
    pass->settings->plotColumns = n;
    return "";
}

// Planning the experiment: --j-scan, --j-step, --design, --delay-range.
const char *const jScanTakes = "two numbers LO,HI in Hz with 0 < LO < HI";
const char *const jStepTakes = "a number of Hz above 0";
const char *const designTakes = "a whole number of delays from 3 to 64";
const char *const delayRangeTakes = "two numbers MIN,MAX in seconds with 0 < MIN < MAX";

// "120,480": two finite numbers with 0 < lo < hi.
bool readRising(const std::string &text, float *lo, float *hi)
{
    const std::size_t comma = text.find(',');
    return comma != std::string::npos &&
           readNumberWord(text.substr(0, comma), lo) == NumberWord::Number &&
           readNumberWord(text.substr(comma + 1), hi) == NumberWord::Number && std::isfinite(*lo) &&
           std::isfinite(*hi) && *lo > 0.0f && *lo < *hi;
}

// A value given before, as the message about a repeat shows it.
std::string shownPair(float lo, float hi)
{
    char s[64];
    std::snprintf(s, sizeof s, "%g,%g", static_cast<double>(lo), static_cast<double>(hi));
    return s;
}

std::string takeJScan(const std::string &text, Pass *pass)
{
    float lo = 0.0f;
    float hi = 0.0f;
    if (!readRising(text, &lo, &hi))
        return std::string("--j-scan takes ") + jScanTakes + ", not " + quoted(text);
    std::optional<JWindow> &given = pass->settings->jScan;
    if (given && (given->lo != lo || given->hi != hi))
        return givenTwice("--j-scan", shownPair(given->lo, given->hi), text);
    given = JWindow{lo, hi};
    return "";
}

std::string takeJStep(const std::string &text, Pass *pass)
{
    float step = 0.0f;
    if (readNumberWord(text, &step) != NumberWord::Number || !std::isfinite(step) || !(step > 0.0f))
        return std::string("--j-step takes ") + jStepTakes + ", not " + quoted(text);
    Settings &s = *pass->settings;
    if (s.jStepGiven && s.jStep != step) {
        char first[32];
        std::snprintf(first, sizeof first, "%g", static_cast<double>(s.jStep));
        return givenTwice("--j-step", first, text);
    }
    s.jStep = step;
    s.jStepGiven = true;
    return "";
}

std::string takeDesign(const std::string &text, Pass *pass)
{
    int n = 0;
    const bool digits = !text.empty() && text.size() <= 2 &&
                        text.find_first_not_of("0123456789") == std::string::npos;
    if (digits)
        n = std::stoi(text);
    if (!digits || n < minDelays || n > maxDelays)
        return std::string("--design takes ") + designTakes + ", not " + quoted(text);
    if (pass->settings->design != 0 && pass->settings->design != n)
        return givenTwice("--design", std::to_string(pass->settings->design), text);
    pass->settings->design = n;
    return "";
}

std::string takeDelayRange(const std::string &text, Pass *pass)
{
    float lo = 0.0f;
    float hi = 0.0f;
    if (!readRising(text, &lo, &hi))
        return std::string("--delay-range takes ") + delayRangeTakes + ", not " + quoted(text);
    std::optional<DelayRange> &given = pass->settings->delayRange;
    if (given && (given->min != lo || given->max != hi))
        return givenTwice("--delay-range", shownPair(given->min, given->max), text);
    given = DelayRange{lo, hi};
    return "";
}

struct Flag {
    const char *name;
    bool Settings::*set;
};
const Flag flags[] = {{"--mc", &Settings::mc},
                      {"--tsv", &Settings::tsv},
                      {"--version", &Settings::version},
                      {"--help", &Settings::help}};

struct Valued {
    const char *name;
    const char *takes;
    std::string (*take)(const std::string &value, Pass *pass);
};
const Valued valued[] = {{"--seed", seedTakes, takeSeed},
                         {"--plot", plotTakes, takePlot},
                         {"--delays", delaysTakes, takeDelays},
                         {"--j-range", jRangeTakes, takeJRange},
                         {"--intensities", intensitiesTakes, takeIntensities},
                         {"--plot-columns", plotColumnsTakes, takePlotColumns},
                         {"--j-scan", jScanTakes, takeJScan},
                         {"--j-step", jStepTakes, takeJStep},
                         {"--design", designTakes, takeDesign},
                         {"--delay-range", delayRangeTakes, takeDelayRange}};

// The value joined by =, else the next word unless it is an option word; a
// missing value is empty, for the option to refuse.
std::string takeValued(const Valued &option, const std::string &word, Pass *pass)
{
    const std::size_t equals = word.find('=');
    if (equals != std::string::npos)
        return option.take(word.substr(equals + 1), pass);
    if (pass->k + 1 >= pass->argc)
        return option.take("", pass);
    const std::string next = pass->argv[pass->k + 1];
    if (isOptionWord(next))
        return std::string(option.name) + " takes " + option.takes + ", not the option " +
               quoted(next);
    ++pass->k;
    return option.take(next, pass);
}

// Reads the long option argv[k] (with its value); returns the problem, or ""
// when it was understood. *known is false for a word no long option names.
std::string takeLong(Pass *pass, bool *known)
{
    const std::string word = pass->argv[pass->k];
    const std::string name = word.substr(0, word.find('='));
    *known = true;
    for (const Flag &flag : flags)
        if (name == flag.name) {
            if (name != word)
                return name + " takes no value";
            pass->settings->*flag.set = true;
            return "";
        }
    for (const Valued &option : valued)
        if (name == option.name)
            return takeValued(option, word, pass);
    *known = false;
    return "";
}

}  // namespace

bool isClassicOptionWord(const std::string &word)
{
    const std::size_t name = word.find_first_not_of('-');
    if (name == 0 || name == std::string::npos)
        return false;
    for (const char *option : {"tab", "tau", "noise", "err", "help"})
        if (word.compare(name, std::strlen(option), option) == 0)
            return true;
    return false;
}

bool takeExtensions(int argc, char **argv, Settings *settings, std::vector<std::string> *rest,
                    std::string *error)
{
    rest->clear();
    error->clear();
    if (argc > 0)
        rest->push_back(argv[0]);  // the program's name is never an option
    Pass pass{argc, argv, 1, settings, "", "", "", "", ""};
    for (; pass.k < argc; ++pass.k) {
        const std::string word = argv[pass.k];
        if (word == "-h") {
            settings->help = true;  // as other tools take it; kova never read -h
            continue;
        }
        if (!startsWith(word, "--")) {
            rest->push_back(word);
            continue;
        }
        bool known = false;
        std::string problem = takeLong(&pass, &known);
        if (!known && isClassicOptionWord(word))
            rest->push_back(word);
        else if (!known)
            problem = "unknown option " + quoteField(word) + " (see kova --help)";
        if (error->empty())
            *error = problem;
    }
    return error->empty();
}
