// The lines at the top of every picture that say what was run: the input,
// the kind of intensities, the noise, the delays, what came of it, and the
// program with its options.
#ifndef KOVA_RUN_HEADER_H
#define KOVA_RUN_HEADER_H

#include <string>
#include <vector>

// Each field is plain text (escaped when drawn); an empty one is left out.
struct RunHeader {
    std::string source;               // the table, as messages name it; empty for a simulation
    std::string kind;                 // what the intensities are
    std::string noise;                // the noise level or the S/N simulated
    std::vector<std::string> delays;  // "1.93, 3.73, 7.22 ms", one line each
    std::string counts;               // how many peaks were fitted, flagged, not fitted
    std::string program;              // "kova 1.4.0 -tab peaks.ser -noise 45000 ..."
};

// "1.93, 3.73, 7.22 ms": the delays in milliseconds, each as %g of its
// float widened to double, times 1000.
std::string delaysInMs(const std::vector<float> &tau);

// "kova VERSION WORD ...": the program's version and the words of its
// command line after its name, each escaped as messages show outside text
// and in double quotes where it holds a blank or is empty.
std::string programWords(const std::vector<std::string> &words);

// The header as SVG at (`x`, `y`), the baseline of its first line: a group
// of class run-header holding one <text> per line; each field is a <tspan>
// of class run-source, run-kind, run-noise, run-delays, run-counts or
// run-program.
std::string runHeaderSvg(const RunHeader &header, double x, double y);
// Its height in pixels, with the space below it, and the width it needs.
int runHeaderHeight(const RunHeader &header);
int runHeaderWidth(const RunHeader &header);

#endif
