/*
 * Formats fit tables, error simulations and J scans as aligned text for people or as TSV for
 * programs. Floats are widened to double before printf. A non-empty precision is indexed in step
 * with the reported peaks.
 */
#include "output/report.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "precision/error_sim.h"
#include "precision/j_scan.h"

namespace {

// Makes the float-to-double promotion of printf's variadic arguments explicit.
double wide(float x)
{
    return static_cast<double>(x);
}

// The width of the assignment column once a label is among the peaks: the
// longest text, at least 4 as for numbers. 0 while every assignment is a
// number: the column is then the classic one, %4d, right-aligned.
int labelColumnWidth(const FitTable &fits)
{
    bool labels = false;
    // Stops at the first label; the second pass then measures every reported assignment, numbers
    // included, by its display text.
    for (size_t k = 0; k < fits.reported() && !labels; ++k)
        labels = fits.reportedRecord(k).isLabel;
    if (!labels)
        return 0;
    size_t width = 4;
    for (size_t k = 0; k < fits.reported(); ++k)
        width = std::max(width, displayText(fits.reportedAssignment(k)).size());
    return static_cast<int>(width);
}

}  // namespace

std::string tsvLabel(const std::string &label)
{
    std::string text = label;
    // Only the first character is tested: "-x" becomes "'-x" and "'a" becomes "''a". A leading tab
    // or quote is left to the quoting below.
    if (!text.empty() && std::string_view("=+-@'").find(text[0]) != std::string_view::npos)
        text.insert(0, 1, '\'');
    // Text with no tab, quote, CR or LF is returned without quotes, with any added prefix.
    if (text.find_first_of("\t\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    // Each double quote is doubled, so a"b is written as "a""b".
    for (const char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

void writeReport(std::FILE *out, const FitTable &fits, const std::vector<Precision> &precision)
{
    const int width = labelColumnWidth(fits);
    for (size_t i = 0; i < fits.reported(); ++i) {
        const FitRecord &r = fits.reportedRecord(i);
        const Assignment a = fits.reportedAssignment(i);
        // Width 0 prints the assignment's number with %4d; otherwise labels and numbers alike are
        // left-aligned to the widest display text.
        if (width == 0)
            std::fprintf(out, "Assignment: %4d", a.number);
        else
            std::fprintf(out, "Assignment: %-*s", width, displayText(a).c_str());
        // The space flag in "% 9.3f" keeps positive A and J in line with negative ones.
        std::fprintf(out, "  RMS: %8.3f  S/N: %7.2f A: % 9.3f J: % 9.3f", wide(r.rms), wide(r.snr),
                     wide(r.A), wide(r.J));
        // precision[i] relies on one entry per reported peak.
        if (!precision.empty())
            std::fprintf(out, "  ERR_A: %8.3f  ERR_J: %8.3f  ALIAS: %5.1f%%",
                         wide(precision[i].errA), wide(precision[i].errJ),
                         100.0 * wide(precision[i].alias));
        std::fputc('\n', out);
    }
}

// %.9g gives every float back exactly when it is read again.
void writeReportTsv(std::FILE *out, const FitTable &fits, const std::vector<Precision> &precision,
                    bool pointsColumn)
{
    // The header's columns must match the order of each row's fields: err_A, err_J and alias
    // appear only with precision, and chi2 always comes before points.
    std::fputs("assignment\tline\tindex\theight\tsnr\trms\tA\tJ\trefit", out);
    if (!precision.empty())
        std::fputs("\terr_A\terr_J\talias", out);
    std::fputs(pointsColumn ? "\tchi2\tpoints\n" : "\tchi2\n", out);
    for (size_t i = 0; i < fits.reported(); ++i) {
        const FitRecord &r = fits.reportedRecord(i);
        std::fprintf(out, "%s\t%ld\t%d\t%.9g\t%.9g\t%.9g\t%.9g\t%.9g\t%d",
                     tsvLabel(displayText(fits.reportedAssignment(i))).c_str(),
                     static_cast<long>(r.line), r.index, wide(r.height), wide(r.snr), wide(r.rms),
                     wide(r.A), wide(r.J), static_cast<int>(r.refit));
        if (!precision.empty())
            std::fprintf(out, "\t%.9g\t%.9g\t%.9g", wide(precision[i].errA),
                         wide(precision[i].errJ), wide(precision[i].alias));
        // A NaN chi2 is written as printf writes NaN.
        std::fprintf(out, "\t%.9g", wide(r.chi2));
        if (pointsColumn) {
            const float *values = fits.reportedIntensities(i);
            int used = 0;
            // Counts the peak's intensities over all points of the table; a NaN intensity is not
            // counted as used.
            for (int k = 0; k < fits.points(); ++k)
                used += !std::isnan(values[k]);
            std::fprintf(out, "\t%d", used);
        }
        std::fputc('\n', out);
    }
}

void writeSimulationTsv(std::FILE *out, float SN, float errA, float errJ, float alias)
{
    // Writes the header and its one data row together, in the same column order.
    std::fprintf(out, "snr\terr_A\terr_J\talias\n%.9g\t%.9g\t%.9g\t%.9g\n", wide(SN), wide(errA),
                 wide(errJ), wide(alias));
}

void printSimulationSummary(std::FILE *out, float SN, const SimulationErrors &e)
{
    std::fprintf(out, "S/N: %7.2f    ERR_A: %8.3f    ERR_J: %8.3f\n", static_cast<double>(SN),
                 static_cast<double>(e.errA), static_cast<double>(e.errJ));
}

void printScanRows(std::FILE *out, const std::vector<ScanRow> &rows)
{
    // The alias fraction is shown as a percent: 0.125 prints as " 12.5%".
    for (const ScanRow &r : rows)
        std::fprintf(out, "J: %8.2f    ERR_A: %8.3f    ERR_J: %8.3f    ALIAS: %5.1f%%\n", r.J,
                     static_cast<double>(r.e.errA), static_cast<double>(r.e.errJ),
                     100.0 * static_cast<double>(r.e.alias));
}

void writeScanTsvHeader(std::FILE *out, bool named)
{
    // `named` must agree with whether the rows get a design, or the columns shift under the
    // header.
    std::fputs(named ? "design\tdelays\tJ\terr_A\terr_J\talias\n" : "J\terr_A\terr_J\talias\n",
               out);
}

void writeScanTsvRows(std::FILE *out, const std::vector<ScanRow> &rows, const char *design,
                      const std::string &delays)
{
    for (const ScanRow &r : rows) {
        // A null design writes only the four numeric columns. The delays text is written as given,
        // without TSV quoting.
        if (design != nullptr)
            std::fprintf(out, "%s\t%s\t", design, delays.c_str());
        std::fprintf(out, "%.9g\t%.9g\t%.9g\t%.9g\n", r.J, static_cast<double>(r.e.errA),
                     static_cast<double>(r.e.errJ), static_cast<double>(r.e.alias));
    }
}
