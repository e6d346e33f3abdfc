/*
 * Writes the help text to the given stream: a fixed synopsis and description, then one block for
 * each row of the option table in table order, then a fixed trailer on how values are read and on
 * the exit status. usageLines lays out each row.
 */
#include "cli/usage.h"

#include <string>

#include "cli/option_table.h"

namespace {

// "  --seed N        seed the ...": the name, its alias and what it takes
// in a column of 16, the description after it, its further lines under it.
std::string usageLines(const OptionRow &option)
{
    // The label is the name, then ", " and the alias if there is one, then a space and the
    // argument if there is one.
    std::string label = option.name;
    if (*option.alias != '\0')
        label += std::string(", ") + option.alias;
    if (*option.argument != '\0')
        label += std::string(" ") + option.argument;
    constexpr std::size_t column = 16;
    // "--seed N" is 8 characters, so 8 spaces pad it to 16 and the description starts 18
    // characters in, after the two-space indent; a label of 16 or more gets just two spaces, which
    // pushes its description to the right.
    std::string lines =
        "  " + label + std::string(label.size() < column ? column - label.size() : 2, ' ');
    // Each line feed in the usage text is followed by 18 spaces, so further lines sit under the
    // first line of the description.
    for (const char *c = option.usage; *c != '\0'; ++c)
        lines += *c == '\n' ? "\n" + std::string(column + 2, ' ') : std::string(1, *c);
    return lines + "\n";
}

}  // namespace

void printUsage(std::FILE *out)
{
    std::fputs("Usage: kova -tab TABLE -noise NOISE [-tau T0 T1 T2 | --delays LIST]\n"
               "            [--j-range LO,HI] [--intensities KIND] [--reference-noise F]\n"
               "            [--mc] [--seed N] [--tsv] [--plot FILE [--plot-columns N]]\n"
               "  or:  kova --series FILE | --lists A,B,C --delays LIST [-noise NOISE]\n"
               "            [--list-format NAME] [--intensity height|volume]\n"
               "            [--mc] [--seed N] [--tsv] [--plot FILE [--plot-columns N]]\n"
               "  or:  kova -err S/N [-tau T0 T1 T2 | --delays LIST]\n"
               "            [--seed N] [--tsv] [--plot FILE]\n"
               "  or:  kova -err S/N --j-scan LO,HI [--j-step HZ] [--seed N] [--tsv]\n"
               "            [--delays LIST | --design N [--delay-range MIN,MAX]] [--plot FILE]\n"
               "            [--long-plan]\n"
               "  or:  kova -help | --help | -h | --version\n"
               "Fit A*sin(PI*J*tau) to the intensities of every assigned peak of a peak table\n"
               "(seriesTab Z_A columns, or a 3D CBCACONH-J table with one intensity per delay\n"
               "after its columns); with -err, estimate how precisely A and J are\n"
               "fitted at a signal-to-noise ratio.\n"
               "\n",
               out);
    // The option list follows the table's order, so adding a row to the table adds it here without
    // changing this file.
    for (const OptionRow &option : optionTable())
        std::fputs(usageLines(option).c_str(), out);
    std::fputs("\n"
               "Values are separate words; one that is not wholly a number (45,000, 1.93ms)\n"
               "stops the run, as do delays that are not finite and above 0, fewer than 3\n"
               "distinct delays, or delays spanning more than a factor 10^4. A word that\n"
               "begins with - and is no option is named on standard error (-nosie, -mc).\n"
               "Exit status: 0 for a complete run, 1 otherwise.\n"
               "Full documentation: man kova\n",
               out);
}
