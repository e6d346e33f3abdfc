// Every option kova takes, one row each: its name, what it takes, how its
// value is read, its line in the usage, and the runs that use it. The long
// options' reading, the classic words' recognition, the suggestions for
// mistyped words, the usage, the warnings about options a run does not use
// and the manual page's test all read this table, so an option is added by
// adding its row (and, for a long option with a value, its parser in
// option_values.cpp).
#ifndef KOVA_OPTION_TABLE_H
#define KOVA_OPTION_TABLE_H

#include <cstddef>
#include <string>

#include "cli/settings.h"

// The runs an option applies to, as bits.
using Runs = unsigned;
constexpr Runs tableRun = 1u;       // a peak table is fitted (-tab)
constexpr Runs simulationRun = 2u;  // -err without --j-scan
constexpr Runs planningRun = 4u;    // -err with --j-scan (and --design)
constexpr Runs everyRun = tableRun | simulationRun | planningRun;

// The run the settings ask for.
Runs runOf(const Settings &settings);

enum class OptionStyle {
    Classic,  // found by its word anywhere in the joined line, its values the words after it
    Long,     // a whole argument word beginning with --, its value the next word or after =
};

struct OptionRow;
struct LongOptionPass;
// Reads a long option's value into pass->settings: "" when it is taken,
// otherwise the message that stops the run.
using ValueParser = std::string (*)(const OptionRow &row, const std::string &value,
                                    LongOptionPass *pass);

struct OptionRow {
    const char *name;  // as written: "-tab", "--seed"
    OptionStyle style;
    const char *argument;  // what the usage shows after the name ("TABLE", "N"); "" for none
    const char *takes;     // the value as messages describe it; "" for none
    const char *usage;     // the usage's description; a '\n' continues it on another line
    Runs runs;             // the runs that use it
    ValueParser parse;     // a long option's value; nullptr for classic options and flags
    bool Settings::*flag;  // a long flag's setting; nullptr otherwise
    int values;            // a classic option's values: at most this many words after it
    bool numbers;          // a classic option's values are numbers
    const char *alias;     // another word for it ("-h" for --help); "" for none
};

struct OptionTable {
    const OptionRow *begin() const { return rows; }
    const OptionRow *end() const { return rows + count; }
    const OptionRow *rows;
    std::size_t count;
};

// The rows in the order the usage lists them.
OptionTable optionTable();

// The row of the option written `name` (or its alias); nullptr if none.
const OptionRow *optionNamed(const std::string &name);

// The row of a classic option that `word` counts as: dashes, then the
// option's name, then anything (-table, --tau, -helpme); nullptr if none.
const OptionRow *classicOptionOf(const std::string &word);

#endif
