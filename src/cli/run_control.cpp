// Run control: the classic option parser, its help text and the ends of a run.
//
// Options are not parsed word by word: each option word is searched for in
// the joined line (classic_line.h), and its values are read from the place
// where it was found. Scripts written for kova rely on that (options in any
// order, stray words ignored, -table for -tab).
#include "cli/run_control.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli/classic_line.h"
#include "cli/delay_set.h"
#include "cli/option_table.h"
#include "cli/run_warnings.h"
#include "cli/stray_words.h"
#include "text/number_word.h"
#include "text/shown_text.h"
#include "text/text.h"

namespace {

const char *const helpText[] = {
    "**********************  KOVA  **********************************************\n",
    "KOVA is a simple program used for fitting three intensity values extracted\n"
    "from CBCACONH-J experiment with Asin(PI*J*tau) to determine A and J. It uses\n"
    "the SIMPLEX optimization routine. \n",
    "USAGE: KOVA -<OPTION>\n",
    "-tab  <filename>    nmrDraw assigned peak table of the 3D CBCACONH-J spectrum\n",
    "                                           --required input\n",
    "-tau  <time point 0> <time point 1> <time point 2> in unit of sec \n",
    "      Default  0.00193  0.00373  0.00722   --required input\n",
    "-noise  <noise estimated in nmrDraw>       --required input\n",
    "-err  <Signal:Noise ratio>   if used, the program will do error simulation for \n",
    "                             ref. spectrum peak with input S/N \n",
    "                                        --optional\n",
    "\n \n ",
};

// Sets the targets in turn from the option's values until a value is not a
// number; a value that only begins like one stops the run instead of being
// read up to where it stops.
bool readNumbers(const char *option, const OptionValues &values, float *const *targets, int count,
                 std::string *problem)
{
    const int given = static_cast<int>(values.words.size());
    for (int i = 0; i < count && i < given; ++i) {
        const std::string &word = values.words[static_cast<std::size_t>(i)];
        switch (readNumberWord(word, targets[i])) {
        case NumberWord::Number:
            break;
        case NumberWord::NotANumber:
            return true;
        case NumberWord::HalfRead:
            *problem = std::string(option) + " takes a number, not \"" + quoteField(word) + "\"";
            return false;
        }
    }
    return true;
}

// The table's name is a name: option words inside it count no more.
void readTable(ClassicLine *line, Settings *settings)
{
    if (const char *found = line->find("-tab")) {
        const OptionValues values = line->valuesAfter(found);
        if (!values.words.empty())
            settings->nmrDrawTab = values.words[0];
        line->hideInside(values.firstArgument);
    }
}

// The delays -tau reads are checked as --delays checks its own: each one
// finite and above 0, and no more than three (more are a list for
// --delays, refused rather than dropped without a word).
bool checkTauValues(const OptionValues &values, std::string *problem)
{
    std::vector<std::string> numbers;
    float delay = 0.0f;
    for (const std::string &word : values.words) {
        if (readNumberWord(word, &delay) != NumberWord::Number)
            break;
        if (numbers.size() < 3 && (!std::isfinite(delay) || !(delay > 0.0f))) {
            *problem = "-tau: delays must be finite and above 0, not \"" + quoteField(word) + "\"";
            return false;
        }
        // A number word holds no blank inside: its one word is the number.
        numbers.emplace_back(splitWords(word).front());
    }
    if (numbers.size() <= 3)
        return true;
    std::string list;
    for (const std::string &number : numbers)
        list += (list.empty() ? "" : ",") + number;
    *problem = "-tau takes 3 delays, not " + std::to_string(numbers.size()) +
               "; give them all with --delays " + list;
    return false;
}

bool readTau(const ClassicLine &line, Settings *settings, std::string *problem)
{
    const char *found = line.find("-tau");
    if (found == nullptr)
        return true;
    if (settings->delaysGiven) {
        *problem = "--delays replaces -tau; give one of them";
        return false;
    }
    settings->tau.resize(3);
    float *const delays[] = {&settings->tau[0], &settings->tau[1], &settings->tau[2]};
    const OptionValues values = line.valuesAfter(found);
    return readNumbers("-tau", values, delays, 3, problem) && checkTauValues(values, problem);
}

// Delays that no series measures A and J from, whichever option gave them.
bool checkDelaySet(const Settings &settings, std::string *problem)
{
    std::string why = delaySetProblem(settings.tau);
    if (why.empty()) {
        const JWindow window = settings.jRange ? *settings.jRange : defaultJWindow;
        why = delayScaleProblem(settings.tau, window.lo, window.hi);
        if (why.empty())
            return true;
        // The likely fix: the same delays in seconds, where those suit J.
        Settings fixed = settings;
        const double factor = likelyUnitFactor(settings.tau);
        for (float &tau : fixed.tau)
            tau = static_cast<float>(static_cast<double>(tau) * factor);
        if (factor != 1.0 && delayScaleProblem(fixed.tau, window.lo, window.hi).empty())
            why += "; delays are in seconds: did you mean " + delaysAsGiven(fixed) + "?";
        else
            why += "; give delays in seconds, or a --j-range that suits them";
    }
    *problem = delaysAsGiven(settings) + ": " + why;
    return false;
}

// One number; a second number straight after it ("-noise 45 000") is a
// value split by a blank, which would otherwise be read as its first part.
bool readOneNumber(const ClassicLine &line, const char *option, float *target, std::string *problem)
{
    const char *found = line.find(option);
    if (found == nullptr)
        return true;
    const OptionValues values = line.valuesAfter(found);
    float *const targets[] = {target};
    if (!readNumbers(option, values, targets, 1, problem))
        return false;
    float number = 0.0f;
    if (values.words.size() >= 2 &&
        readNumberWord(values.words[0], &number) == NumberWord::Number &&
        readNumberWord(values.words[1], &number) == NumberWord::Number) {
        *problem = std::string(option) + " takes a number, not \"" +
                   quoteField(values.words[0] + " " + values.words[1]) + "\"";
        return false;
    }
    return true;
}

// Records the classic options the line names, for the warnings about
// options a run does not use.
void recordNamed(const ClassicLine &line, Settings *settings)
{
    for (const OptionRow &option : optionTable())
        if (option.style == OptionStyle::Classic && option.values > 0 &&
            line.find(option.name) != nullptr)
            settings->named.emplace_back(option.name);
}

std::string helpWords()
{
    std::string text;
    for (const char *piece : helpText)
        text += piece;
    return text;
}

}  // namespace

InputStop readOptions(const std::vector<std::string> &words, Settings *settings,
                      std::string *problem)
{
    ClassicLine line(words);
    readTable(&line, settings);
    recordNamed(line, settings);
    const std::string joined = joinedOptionProblem(words);
    if (!joined.empty()) {
        *problem = joined;
        return InputStop::BadValue;
    }
    if (!readTau(line, settings, problem) ||
        !readOneNumber(line, "-noise", &settings->NOISE, problem) ||
        !readOneNumber(line, "-err", &settings->SN, problem) || !checkDelaySet(*settings, problem))
        return InputStop::BadValue;
    if (line.find("-err") != nullptr) {
        // A ratio that was never read is still 0 and is refused with it;
        // one that is not a number gives no noise to simulate either.
        if (static_cast<double>(settings->SN) == 0.0 || std::isnan(settings->SN))
            return InputStop::NoRatio;
        settings->SIM_ERR = 1;
    }
    if (line.find("-help") != nullptr)
        return InputStop::Help;
    return InputStop::None;
}

StageEnd input(const std::vector<std::string> &words, Settings *settings)
{
    std::string problem;
    switch (readOptions(words, settings, &problem)) {
    case InputStop::BadValue:
        return stopWith("kova: " + problem);
    case InputStop::NoRatio:
        return stopWith("Must input S/N ratio!");
    case InputStop::Help:
        return {1, helpWords()};
    case InputStop::None:
        break;
    }
    return wentOn();
}
