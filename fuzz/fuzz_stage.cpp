// The whole peak table stage in process, fits and report included: the
// input's first byte is the number of delays (3 to 64), the next the search
// window (see fuzz_input.h), then the noise and the delays as raw floats (so
// NaN, infinities and absurd delays are reached); the rest is the table, of
// either kind (intensities after the standard columns, or named Z_A0 ...).
// Afterwards the report must hold exactly the assignments of the lines the
// reader accepted and whose fit is finite, in the report's order, one line each, every line in the
// report's format; the TSV report must have a row per peak and as many
// columns in each as in its header; the picture must be well formed, with a
// panel per peak. (The Monte Carlo trials have a target of their own,
// fuzz_precision, as they cost far more than the rest.)
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "assignment_fits.h"
#include "fuzz_input.h"
#include "peak_table.h"
#include "report.h"
#include "svg_plot.h"
#include "table_fit.h"
#include "table_lines.h"
#include "table_reader.h"

namespace {

bool fitsFinitely(const Peak &peak, const std::vector<float> &tau,
                  const std::optional<JWindow> &window)
{
    const FitData data{tau.data(), peak.intensity.data(), static_cast<int>(tau.size())};
    const PeakFit fit = tableFit(data, window);
    return std::isfinite(fit.rms) && std::isfinite(fit.A) && std::isfinite(fit.J);
}

// The assignments the reader accepts and that fit to finite numbers, to be
// reported (not 0), each once in the report's order; read independently of
// the stage. Also how the stage must end: at the header line that stops the
// reader, if one does.
TableReader::Stop acceptedAssignments(const std::uint8_t *data, std::size_t size,
                                      const std::vector<float> &tau,
                                      const std::optional<JWindow> &window,
                                      std::vector<Assignment> *accepted)
{
    TableReader reader(static_cast<int>(tau.size()));
    forEachLine(data, size, [&](const std::string &line) {
        Peak peak;
        const PeakLine kind = reader.read(line, &peak);
        if (reader.stop() != TableReader::Stop::None)
            return false;
        const Assignment &a = peak.assignment;
        if (kind == PeakLine::Peak && (a.isLabel || a.number != 0) &&
            fitsFinitely(peak, tau, window))
            accepted->push_back(a);
        return true;
    });
    std::stable_sort(accepted->begin(), accepted->end(), reportsBefore);
    accepted->erase(std::unique(accepted->begin(), accepted->end(), sameAssignment),
                    accepted->end());
    return reader.stop();
}

// The assignment column: %4d while every assignment is a number, else the
// texts left-aligned to the longest (at least 4).
std::vector<std::string> assignmentColumn(const std::vector<Assignment> &accepted)
{
    const bool labels = std::any_of(accepted.begin(), accepted.end(),
                                    [](const Assignment &a) { return a.isLabel; });
    std::size_t width = 4;
    for (const Assignment &a : accepted)
        width = std::max(width, displayText(a).size());
    std::vector<std::string> column;
    for (const Assignment &a : accepted) {
        char number[32];
        std::snprintf(number, sizeof number, "%4d", a.number);
        const std::string text = displayText(a);
        column.push_back(labels ? text + std::string(width - text.size(), ' ') : number);
    }
    return column;
}

// A report line is its assignment column, then what its format makes of
// the numbers it shows.
void checkLine(const std::string &line, const std::string &assignment)
{
    const std::string start = "Assignment: " + assignment;
    if (line.compare(0, start.size(), start) != 0)
        __builtin_trap();
    int used = 0;
    double rms, snr, A, J;
    const char *rest = line.c_str() + start.size();
    if (std::sscanf(rest, "  RMS: %lf  S/N: %lf A: %lf J: %lf%n", &rms, &snr, &A, &J, &used) != 4 ||
        static_cast<std::size_t>(used) != std::strlen(rest))
        __builtin_trap();
    char again[512];
    std::snprintf(again, sizeof again, "  RMS: %8.3f  S/N: %7.2f A: % 9.3f J: % 9.3f", rms, snr, A,
                  J);
    if (std::string(rest) != again)
        __builtin_trap();
}

// What a writer puts into a stream, as a string.
template <typename Write> std::string written(Write write)
{
    char *text = nullptr;
    std::size_t size = 0;
    std::FILE *out = open_memstream(&text, &size);
    write(out);
    std::fclose(out);
    std::string s(text, size);
    std::free(text);
    return s;
}

std::size_t count(const std::string &s, const std::string &what)
{
    std::size_t n = 0;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1))
        ++n;
    return n;
}

void checkTsv(const std::string &tsv, std::size_t peaks)
{
    std::size_t rows = 0, columns = 0;
    std::size_t start = 0;
    for (std::size_t end = tsv.find('\n'); end != std::string::npos;
         start = end + 1, end = tsv.find('\n', start)) {
        const std::size_t tabs = count(tsv.substr(start, end - start), "\t");
        if (rows++ == 0)
            columns = tabs;
        else if (tabs != columns)
            __builtin_trap();
    }
    if (start != tsv.size() || rows != peaks + 1)
        __builtin_trap();
}

// Every '<' opens one of the picture's own elements (a label's '<' must be
// escaped), groups and texts are closed, and there is a panel per peak.
void checkSvg(const std::string &svg, std::size_t peaks)
{
    static const char *const tags[] = {"?xml", "svg",   "/svg", "rect",     "g",      "/g",
                                       "text", "/text", "line", "polyline", "circle", "path"};
    for (std::size_t at = svg.find('<'); at != std::string::npos; at = svg.find('<', at + 1)) {
        bool known = false;
        for (const char *tag : tags) {
            const std::size_t n = std::strlen(tag);
            const char after = svg.size() > at + 1 + n ? svg[at + 1 + n] : '\0';
            known = known || (svg.compare(at + 1, n, tag) == 0 &&
                              (after == ' ' || after == '>' || after == '\n'));
        }
        if (!known)
            __builtin_trap();
    }
    if (count(svg, "<g ") != count(svg, "</g>") || count(svg, "<text") != count(svg, "</text>") ||
        count(svg, "class=\"panel\"") != peaks || svg.rfind("</svg>\n") != svg.size() - 7)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const int delays = input.delayCount();
    const std::optional<JWindow> window = input.window(static_cast<std::size_t>(delays));
    const float noise = input.number();
    const std::vector<float> tau = input.numbers(delays);
    if (!input.whole() || input.restSize() == 0)
        return 0;
    const std::uint8_t *table = input.rest();
    const std::size_t tableSize = input.restSize();

    std::vector<Assignment> expected;
    const TableReader::Stop stop = acceptedAssignments(table, tableSize, tau, window, &expected);

    std::FILE *fp = fmemopen(const_cast<std::uint8_t *>(table), tableSize, "r");
    char *messageText = nullptr, *reportText = nullptr;
    std::size_t messageSize = 0, reportSize = 0;
    std::FILE *messagesOut = open_memstream(&messageText, &messageSize);
    std::FILE *reportOut = open_memstream(&reportText, &reportSize);
    const TableRun run = fitTable(fp, messagesOut, tau, window, noise);
    const FitTable &peaks = run.fits;
    writeReport(reportOut, peaks, {});
    std::fclose(fp);
    std::fclose(messagesOut);
    std::fclose(reportOut);

    const bool otherDimension = stop == TableReader::Stop::OtherDimension;
    const bool unreadable = stop == TableReader::Stop::Unreadable;
    if ((run.end.outcome == TableEnd::Outcome::NotThreeD) != otherDimension ||
        (run.end.outcome == TableEnd::Outcome::Unreadable) != unreadable)
        __builtin_trap();
    if (stop == TableReader::Stop::None) {
        const std::string report(reportText, reportSize);
        const std::vector<std::string> column = assignmentColumn(expected);
        std::size_t at = 0;
        for (const std::string &assignment : column) {  // in order, one each
            const std::size_t end = report.find('\n', at);
            if (end == std::string::npos)
                __builtin_trap();
            checkLine(report.substr(at, end - at), assignment);
            at = end + 1;
        }
        if (at != report.size())
            __builtin_trap();
        if (run.refits > run.fitted)
            __builtin_trap();
        checkTsv(written([&](std::FILE *out) { writeReportTsv(out, peaks, {}); }),
                 peaks.reported());
        checkSvg(written([&](std::FILE *out) {
                     writeFitsSvg(out, peaks, {}, tau, NoiseKind::ReferenceRatios);
                 }),
                 peaks.reported());
    }
    std::free(messageText);
    std::free(reportText);
    return 0;
}
