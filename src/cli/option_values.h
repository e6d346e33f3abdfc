// The values of the long options: each parser reads its option's value into
// the settings, or says why the value cannot be taken. A value option given
// twice must be given the same value both times.
#ifndef KOVA_OPTION_VALUES_H
#define KOVA_OPTION_VALUES_H

#include <string>

#include "cli/option_table.h"
#include "cli/settings.h"

// The settings being filled, and each value option's value as first
// written, for the message about a repeat.
struct LongOptionPass {
    Settings *settings = nullptr;
    std::string seedText, plotText, delaysText, jRangeText, intensitiesText, referenceNoiseText;
    std::string seriesText, listsText, listFormatText, intensityText;
};

std::string takeSeed(const OptionRow &row, const std::string &text, LongOptionPass *pass);
std::string takePlot(const OptionRow &row, const std::string &file, LongOptionPass *pass);
std::string takeDelays(const OptionRow &row, const std::string &list, LongOptionPass *pass);
std::string takeJRange(const OptionRow &row, const std::string &text, LongOptionPass *pass);
std::string takeIntensities(const OptionRow &row, const std::string &text, LongOptionPass *pass);
// "0.5": a ratio table's reference's noise as a multiple of -noise (1 for a
// reference recorded as the series' spectra, 1 / sqrt(M) with M times their
// scans, 0 for one taken as exact).
std::string takeReferenceNoise(const OptionRow &row, const std::string &text, LongOptionPass *pass);
std::string takePlotColumns(const OptionRow &row, const std::string &text, LongOptionPass *pass);
std::string takeJScan(const OptionRow &row, const std::string &text, LongOptionPass *pass);
std::string takeJStep(const OptionRow &row, const std::string &text, LongOptionPass *pass);
std::string takeDesign(const OptionRow &row, const std::string &text, LongOptionPass *pass);
std::string takeDelayRange(const OptionRow &row, const std::string &text, LongOptionPass *pass);
// A series of peak lists: --series, --lists, --list-format, --intensity.
std::string takeSeries(const OptionRow &row, const std::string &file, LongOptionPass *pass);
std::string takeLists(const OptionRow &row, const std::string &text, LongOptionPass *pass);
std::string takeListFormat(const OptionRow &row, const std::string &text, LongOptionPass *pass);
std::string takeIntensity(const OptionRow &row, const std::string &text, LongOptionPass *pass);

#endif
