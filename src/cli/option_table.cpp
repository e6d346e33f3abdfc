/*
 * Holds the one table of options and the lookups over it. Three constexpr helpers build the rows,
 * one for each kind: classic option, long flag, and long option with a value. Each row fills only
 * what its kind uses and leaves the rest empty or null. optionTable hands the rows out in their
 * written order. optionNamed finds a row by exact name or alias, and classicOptionOf by the prefix
 * rule that classic words follow. runOf gives the run bit that each row's `runs` is tested
 * against.
 */
#include "cli/option_table.h"

#include <cstring>
#include <iterator>

#include "cli/option_values.h"

namespace {

// A classic option that reads `values` words after it.
constexpr OptionRow classic(const char *name, const char *argument, const char *usage, Runs runs,
                            int values, bool numbers)
{
    // A classic row has no `takes`, parser, flag or alias, because its values are read from the
    // joined line rather than by a ValueParser.
    return {
        name, OptionStyle::Classic, argument, "", usage, runs, nullptr, nullptr, values, numbers,
        ""};
}

// A long flag takes no value: reading it sets the Settings member that `set` points to.
constexpr OptionRow flag(const char *name, bool Settings::*set, const char *usage, Runs runs,
                         const char *alias = "")
{
    return {name, OptionStyle::Long, "", "", usage, runs, nullptr, set, 0, false, alias};
}

constexpr OptionRow valued(const char *name, const char *argument, const char *takes,
                           ValueParser parse, const char *usage, Runs runs)
{
    return {name, OptionStyle::Long, argument, takes, usage, runs, parse, nullptr, 0, false, ""};
}

// -err runs with or without --j-scan, so it belongs to both runs that runOf gives once SIM_ERR is
// set.
constexpr Runs errRuns = simulationRun | planningRun;

// Classic rows come first and -tab leads them: repeatedOptionWarnings walks this order and hides
// the table's name before it checks the options after it.
const OptionRow rows[] = {
    classic("-tab", "TABLE", "the peak table (nmrDraw, seriesTab); - reads standard input",
            tableRun, 1, false),
    classic("-noise", "NOISE", "the spectrum's noise level; S/N is peak height / NOISE", tableRun,
            1, true),
    classic("-tau", "T0 T1 T2", "the three delays in seconds (default 0.00193 0.00373 0.00722)",
            everyRun, 3, true),
    classic("-err", "S/N", "simulate 1000 fits of a reference peak at this S/N", errRuns, 1, true),
    classic("-help", "", "print the classic help text and exit with status 1", everyRun, 0, false),
    valued("--delays", "LIST", "3 to 64 delays in seconds, comma-separated", takeDelays,
           "3 to 64 delays in seconds, comma-separated, instead of -tau", everyRun),
    flag("--mc", &Settings::mc, "add each peak's error bars and alias share (needs -noise)",
         tableRun),
    valued("--seed", "N", "a whole number from 0 to 4294967295", takeSeed,
           "seed the Monte Carlo runs with N (0 to 4294967295)", everyRun),
    flag("--tsv", &Settings::tsv, "write the report tab-separated; messages go to standard error",
         everyRun),
    valued("--plot", "FILE", "the name of the SVG file to write", takePlot,
           "write an SVG picture of the fits (-err: a histogram of J)", everyRun),
    valued("--plot-columns", "N", "a whole number of columns from 1 to 1000", takePlotColumns,
           "the picture's panels in N columns (default: a screen's shape)", tableRun),
    valued("--j-range", "LO,HI", "two numbers LO,HI in Hz with 0 <= LO < HI", takeJRange,
           "search J from LO to HI Hz (default 50,700 from 4 delays on)", everyRun),
    valued("--intensities", "KIND", "first-ratios, reference-ratios or height-units",
           takeIntensities,
           "first-ratios, reference-ratios or height-units: how the\n"
           "table's intensities were made (told from the table if not)",
           tableRun),
    valued("--series", "FILE", "the name of the series file (a delay and a peak list a line)",
           takeSeries,
           "fit a series of peak lists: a delay and a list a line\n"
           "(Sparky, xpk, CcpNmr CSV, NEF, nmrPipe) matched by assignment",
           tableRun),
    valued("--lists", "A,B,C", "peak list files, comma-separated, in the order of --delays",
           takeLists, "the series' peak lists, in the order of --delays", tableRun),
    valued("--list-format", "NAME", "sparky, xpk, ccpn, nef or pipe", takeListFormat,
           "read the lists as sparky, xpk, ccpn, nef or pipe", tableRun),
    valued("--intensity", "KIND", "height or volume", takeIntensity,
           "fit the lists' heights (height, the default) or volumes", tableRun),
    valued("--reference-noise", "F",
           "a number F >= 0, the reference's noise as a multiple of -noise", takeReferenceNoise,
           "a ratio table's reference's noise as a multiple of\n"
           "-noise: 1 (default) as recorded as the series' spectra,\n"
           "1/sqrt(M) with M times their scans, 0 taken as exact",
           tableRun),
    valued("--j-scan", "LO,HI", "two numbers LO,HI in Hz with 0 < LO < HI", takeJScan,
           "with -err: ERR_A, ERR_J and ALIAS at each J from LO to HI Hz", planningRun),
    valued("--j-step", "HZ", "a number of Hz above 0", takeJStep,
           "the step of those J values (default 10)", planningRun),
    valued("--design", "N", "a whole number of delays from 3 to 64", takeDesign,
           "suggest N delays (3 to 64) for the J range of --j-scan", planningRun),
    valued("--delay-range", "MIN,MAX", "two numbers MIN,MAX in seconds with 0 < MIN < MAX",
           takeDelayRange, "where --design places them (default 0.0015,0.012 s)", planningRun),
    flag("--long-plan", &Settings::longPlan,
         "run a --j-scan or --design estimated at more than an hour", planningRun),
    flag("--help", &Settings::help, "print this usage and exit", everyRun, "-h"),
    flag("--version", &Settings::version, "print the version and exit", everyRun),
};

}  // namespace

Runs runOf(const Settings &settings)
{
    // Without -err the run fits a table. With -err, a --j-scan window makes it a planning run and
    // no window makes it a simulation.
    if (settings.SIM_ERR == 0)
        return tableRun;
    return settings.jScan ? planningRun : simulationRun;
}

OptionTable optionTable()
{
    return {rows, std::size(rows)};
}

const OptionRow *optionNamed(const std::string &name)
{
    // The alias is compared only when it is not empty; otherwise an empty word would match the
    // first row without one.
    for (const OptionRow &row : rows)
        if (name == row.name || (*row.alias != '\0' && name == row.alias))
            return &row;
    return nullptr;
}

const OptionRow *classicOptionOf(const std::string &word)
{
    // start counts the leading dashes. A count of 0 means the word is not an option word ("tab"),
    // and npos means the word is empty or all dashes.
    const std::size_t start = word.find_first_not_of('-');
    if (start == 0 || start == std::string::npos)
        return nullptr;
    // Long rows are skipped, so --seed never counts as classic. The first classic row whose name,
    // without its dash, begins the word after its dashes wins. For "--table", start is 2 and "tab"
    // follows, giving -tab. For "-h", only "h" is left to compare with "help", so it matches no
    // row.
    for (const OptionRow &row : rows) {
        if (row.style != OptionStyle::Classic)
            continue;
        const char *name = row.name + 1;  // without its dash
        if (word.compare(start, std::strlen(name), name) == 0)
            return &row;
    }
    return nullptr;
}
