/*
 * Prints the usage text to a stream the caller chooses: the three command forms, a statement of
 * the fit, each option with its value and default, and how values and the exit status behave.
 */
#include "usage.h"

void printUsage(std::FILE *out)
{
    // One fputs of a single literal joined from adjacent literals; fputs adds no line feed, so the
    // text carries its own final one. The -tau default, the 3 to 64 limit of --delays, the 1000
    // trials of -err and the range of --seed are written here as plain text and are not read from
    // the settings, so any change to those values must also be made in this text.
    std::fputs("Usage: kova -tab TABLE -noise NOISE [-tau T0 T1 T2 | --delays LIST]\n"
               "            [--mc] [--seed N] [--tsv] [--plot FILE]\n"
               "  or:  kova -err S/N [-tau T0 T1 T2 | --delays LIST]\n"
               "            [--seed N] [--tsv] [--plot FILE]\n"
               "  or:  kova -help | --help | --version\n"
               "Fit A*sin(PI*J*tau) to the intensities of every assigned peak of a peak table\n"
               "(seriesTab Z_A columns, or a 3D CBCACONH-J table with one intensity per delay\n"
               "after its columns); with -err, estimate how precisely A and J are\n"
               "fitted at a signal-to-noise ratio.\n"
               "\n"
               "  -tab TABLE      the peak table (nmrDraw, seriesTab); - reads standard input\n"
               "  -noise NOISE    the spectrum's noise level; S/N is peak height / NOISE\n"
               "  -tau T0 T1 T2   the three delays in seconds (default 0.00193 0.00373 0.00722)\n"
               "  -err S/N        simulate 1000 fits of a reference peak at this S/N\n"
               "  -help           print the classic help text and exit with status 1\n"
               "  --delays LIST   3 to 64 delays in seconds, comma-separated, instead of -tau\n"
               "  --mc            add each peak's error bars and alias share (needs -noise)\n"
               "  --seed N        seed the Monte Carlo runs with N (0 to 4294967295)\n"
               "  --tsv           write the report tab-separated; messages go to standard error\n"
               "  --plot FILE     write an SVG picture of the fits (-err: a histogram of J)\n"
               "  --help          print this usage and exit\n"
               "  --version       print the version and exit\n"
               "\n"
               "Values are separate words; one that is not wholly a number (45,000, 1.93ms)\n"
               "stops the run. Exit status: 0 for a complete run, 1 otherwise.\n"
               "Full documentation: man kova\n",
               out);
}
