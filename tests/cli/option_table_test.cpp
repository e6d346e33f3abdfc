// The table of options against what reads it: the manual page's items, the usage,
// the suggestions for mistyped words and the warnings about unused options.
#include "cli/option_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cli/run_warnings.h"
#include "cli/stray_words.h"
#include "run_kova.h"

namespace {

// groff writes the manual's hyphens as \-.
std::string asInManual(const std::string &name)
{
    std::string written;
    for (const char c : name)
        written += c == '-' ? std::string("\\-") : std::string(1, c);
    return written;
}

// `text` holds `name` as a word of its own (not -tab inside --tab-x).
bool namesWord(const std::string &text, const std::string &name)
{
    const auto partOfName = [](char c) { return c == '-' || (c >= 'a' && c <= 'z'); };
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        const std::size_t end = at + name.size();
        if ((at == 0 || !partOfName(text[at - 1])) &&
            (end == text.size() || !partOfName(text[end])))
            return true;
    }
    return false;
}

TEST(OptionTable, EveryOptionIsInTheManualAndTheUsage)
{
    const std::string manual = readFile(KOVA_SOURCE_DIR "/kova.1");
    const RunResult usage = runKova({"kova", "--help"});
    for (const OptionRow &option : optionTable()) {
        const std::string item = ".TP\n.B";
        const std::string name = asInManual(option.name);
        const bool described = manual.find(item + " " + name + "\n") != std::string::npos ||
                               manual.find(item + "I " + name + " ") != std::string::npos ||
                               manual.find(item + "R " + name + " ") != std::string::npos;
        EXPECT_TRUE(described) << option.name << " has no item among the options of kova.1";
        // The synopsis (the usage's lines up to the first blank line) is
        // written by hand: a new option must join it.
        const std::string synopsis = usage.out.substr(0, usage.out.find("\n\n"));
        EXPECT_TRUE(namesWord(synopsis, option.name))
            << option.name << " is not in the usage's synopsis";
        EXPECT_NE(usage.out.find("\n  " + std::string(option.name)), std::string::npos)
            << option.name << " has no line in the usage";
    }
}

// A long option written with one dash, and a classic one with a letter
// swapped, are suggested by name.
TEST(OptionTable, EveryOptionIsSuggestedForItsMisspelling)
{
    for (const OptionRow &option : optionTable()) {
        const std::string name = option.name;
        // --help's one-dash spelling is the classic -help.
        if (option.style == OptionStyle::Long && classicOptionOf(name.substr(1)) == nullptr) {
            EXPECT_EQ(meantOption(name.substr(1)), name);
        } else if (option.style == OptionStyle::Classic) {
            std::string swapped = name;
            std::swap(swapped[2], swapped[3]);
            EXPECT_EQ(meantOption(swapped), name) << swapped;
        }
    }
}

TEST(OptionTable, ClassicWordsCountAfterDashesAndWithTails)
{
    const struct {
        const char *word;
        const char *option;
    } cases[] = {{"-tab", "-tab"},      {"-table", "-tab"},   {"--tau", "-tau"},
                 {"-noiseX", "-noise"}, {"-helpme", "-help"}, {"-mc", nullptr},
                 {"tab", nullptr},      {"-", nullptr},       {"--seed", nullptr}};
    for (const auto &c : cases) {
        const OptionRow *row = classicOptionOf(c.word);
        EXPECT_EQ(row == nullptr ? "none" : std::string(row->name),
                  c.option == nullptr ? "none" : std::string(c.option))
            << c.word;
    }
}

// The options a run names and does not use, each said once, whatever row
// they come from.
TEST(OptionTable, UnusedOptionsAreNamedOnce)
{
    Settings simulation;
    simulation.SIM_ERR = 1;
    simulation.named = {"-err", "-tab", "--intensities", "-tab", "--mc", "--seed", "-noise"};
    EXPECT_EQ(unusedOptionWarnings(simulation),
              (std::vector<std::string>{"kova: warning: -tab has no effect with -err",
                                        "kova: warning: --intensities has no effect with -err",
                                        "kova: warning: -noise has no effect with -err"}));
    Settings planning = simulation;
    planning.jScan = JWindow{100.0f, 400.0f};
    planning.named = {"-err", "--j-scan", "--design", "--intensities"};
    EXPECT_EQ(unusedOptionWarnings(planning),
              (std::vector<std::string>{
                  "kova: warning: --intensities has no effect with -err --j-scan"}));
    Settings table;
    table.named = {"-tab", "-noise", "-tau", "--mc", "--seed", "--intensities", "--plot"};
    EXPECT_TRUE(unusedOptionWarnings(table).empty());
    for (const OptionRow &option : optionTable()) {
        Settings one;
        one.named = {option.name};
        for (const Runs run : {tableRun, simulationRun, planningRun}) {
            one.SIM_ERR = run == tableRun ? 0 : 1;
            one.jScan.reset();
            if (run == planningRun)
                one.jScan = JWindow{100.0f, 400.0f};
            const bool used = (option.runs & run) != 0 || std::string(option.name) == "--mc";
            EXPECT_EQ(unusedOptionWarnings(one).empty(), used) << option.name << " in run " << run;
        }
    }
}

}  // namespace
