// The settings of one run: what the command line asked for. Option reading
// fills one value of this type; main hands it to the mode it runs.
#ifndef KOVA_SETTINGS_H
#define KOVA_SETTINGS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fit/j_window.h"
#include "precision/delay_range.h"
#include "precision/noise_kind.h"
#include "reading/peak_list.h"

// The delays of the CBCACONH-J experiment kova was written for, seconds.
inline const std::vector<float> defaultDelays = {0.00193f, 0.00373f, 0.00722f};

struct Settings {
    // The classic options.
    std::string nmrDrawTab;                  // -tab: the peak table; empty until given
    std::vector<float> tau = defaultDelays;  // -tau or --delays: the delays, seconds
    float NOISE = 0.0f;                      // -noise: the spectrum's noise level
    float SN = 0.0f;                         // -err: the signal-to-noise ratio to simulate
    int SIM_ERR = 0;                         // 1 once -err has been given

    // The long options.
    bool mc = false;           // --mc: the precision of every peak
    bool tsv = false;          // --tsv: tab-separated report, messages to stderr
    bool version = false;      // --version
    bool help = false;         // --help: the usage
    bool delaysGiven = false;  // --delays LIST: tau holds its 3 to 64 delays
    bool seedGiven = false;    // --seed N: the Monte Carlo runs' clock reads N
    std::uint32_t seed = 0;
    std::string plotFile;                  // --plot FILE: an SVG of the fits; empty if not asked
    std::optional<JWindow> jRange;         // --j-range LO,HI: the window of the global J search
    std::optional<NoiseKind> intensities;  // --intensities KIND: how the table's were made
    int plotColumns = 0;  // --plot-columns N: the picture's columns; 0 if not asked
    // The command line's words after the program's name, as given: the
    // pictures' headers name the options a picture was made with.
    std::vector<std::string> words;
    // --reference-noise F: the noise of a ratio table's reference as a
    // multiple of -noise (1: recorded as the series' spectra; 0: exact).
    float referenceNoise = 1.0f;

    // A series of peak lists, one per spectrum, instead of a table.
    std::string seriesFile;                // --series FILE: delays and lists
    std::vector<std::string> lists;        // --lists A,B,C: with --delays in the same order
    std::optional<ListFormat> listFormat;  // --list-format NAME: when not told from the text
    bool volumes = false;                  // --intensity volume (height by default)

    // Planning the experiment (with -err).
    std::optional<JWindow> jScan;  // --j-scan LO,HI: the J values to simulate, Hz
    float jStep = 10.0f;           // --j-step HZ: their spacing
    bool jStepGiven = false;
    int design = 0;                        // --design N: delays to suggest; 0 if not asked
    bool longPlan = false;                 // --long-plan: run a plan of more than an hour
    std::optional<DelayRange> delayRange;  // --delay-range MIN,MAX: where they may lie

    // The options the command line names, as the option table writes them.
    std::vector<std::string> named;
};

// --seed's N, if it was given.
inline std::optional<std::uint32_t> givenSeed(const Settings &settings)
{
    return settings.seedGiven ? std::optional<std::uint32_t>(settings.seed) : std::nullopt;
}

#endif
