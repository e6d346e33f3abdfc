// The real peak table stage in process, fits and report included: the
// input's first byte is the number of delays (3 to 64), the next the window
// --j-range gives (see fuzz_input.h), then the noise and the delays as raw
// floats (so NaN, infinities and absurd delays are reached); the rest is the
// table, of either kind (intensities after the standard columns, or named
// Z_A0 ...). The stage must stop exactly where the reader stops, with the
// message for it; otherwise its report must hold exactly the assignments of
// the lines the reader accepted and whose fit is finite, in the report's
// order, one line each, every line in the report's format; or (for a table
// of an odd size) its TSV report must have a row per peak with the peak's
// assignment and as many columns in each as in its header; and the picture
// (of every fourth size) must be well formed, with a panel per peak. (The Monte Carlo
// trials have a target of their own, fuzz_precision, as they cost far more
// than the rest.)
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cli/run_warnings.h"
#include "cli/settings.h"
#include "fit/fit_choice.h"
#include "fit/peak_fit.h"
#include "fit/read_and_fit.h"
#include "fuzz_input.h"
#include "modes/table_mode.h"
#include "output/report.h"
#include "output/svg_plot.h"
#include "reading/peak_line.h"
#include "reading/table_reader.h"
#include "table_lines.h"
#include "text/stage_end.h"

namespace {

bool fitsFinitely(const Peak &peak, const std::vector<float> &tau,
                  const std::optional<JWindow> &window)
{
    const FitData data{tau.data(), peak.intensity.data(), static_cast<int>(tau.size())};
    const PeakFit fit = peakFitFor(data, window);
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
    const auto same = [](const Assignment &a, const Assignment &b) {
        return !reportsBefore(a, b) && !reportsBefore(b, a);
    };
    accepted->erase(std::unique(accepted->begin(), accepted->end(), same), accepted->end());
    reader.finish();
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

// A TSV field as a csv reader takes it (quotes removed, doubled ones
// single), then without the one ' that keeps a label from being a formula.
std::string labelOfField(const std::string &field)
{
    std::string text = field;
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
        text.clear();
        for (std::size_t i = 1; i + 1 < field.size(); ++i) {
            text += field[i];
            if (field[i] == '"' && field[++i] != '"')
                __builtin_trap();  // a lone quote inside the quotes
        }
    } else if (field.find('"') != std::string::npos) {
        __builtin_trap();  // a quote in a field that is not quoted
    }
    return text.size() > 1 && text[0] == '\'' ? text.substr(1) : text;
}

// A row per peak, as many columns in each as in the header, and each
// assignment read back as it is.
void checkTsv(const std::string &tsv, const std::vector<Assignment> &peaks)
{
    std::size_t rows = 0, columns = 0, next = 0;
    std::size_t start = 0;
    for (std::size_t end = tsv.find('\n'); end != std::string::npos;
         start = end + 1, end = tsv.find('\n', start)) {
        const std::string row = tsv.substr(start, end - start);
        const std::size_t tabs = count(row, "\t");
        if (rows == 0)
            columns = tabs;
        else if (tabs != columns)
            __builtin_trap();
        else {
            // The stage may decline a peak the reader took (one without
            // signal, all intensities equal): the rows are the accepted
            // peaks in order, with some left out.
            const std::string label = labelOfField(row.substr(0, row.find('\t')));
            while (next < peaks.size() && displayText(peaks[next]) != label)
                ++next;
            if (next == peaks.size())
                __builtin_trap();
            ++next;
        }
        ++rows;
    }
    if (start != tsv.size() || rows == 0)
        __builtin_trap();
}

// Every '<' opens one of the picture's own elements (a label's '<' must be
// escaped), groups and texts are closed, and there is a panel per peak.
void checkSvg(const std::string &svg, std::size_t peaks)
{
    static const char *const tags[] = {"?xml", "svg",      "/svg",   "rect",   "g",     "/g",
                                       "text", "/text",    "tspan",  "/tspan", "title", "/title",
                                       "line", "polyline", "circle", "path"};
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
        count(svg, "<tspan") != count(svg, "</tspan>") ||
        count(svg, "<title>") != count(svg, "</title>") || count(svg, "class=\"panel\"") != peaks ||
        count(svg, "class=\"sequence-point\"") > peaks || svg.rfind("</svg>\n") != svg.size() - 7)
        __builtin_trap();
}

// The real table stage on the table in memory; what it printed to its
// report and its messages.
struct StageRun {
    StageEnd end;
    std::string report;
};

StageRun runStage(const Settings &settings, const std::uint8_t *table, std::size_t size)
{
    std::FILE *in = fmemopen(const_cast<std::uint8_t *>(table), size, "r");
    StageRun run;
    std::string messages, notes;
    run.report = written([&](std::FILE *report) {
        messages = written([&](std::FILE *messagesOut) {
            notes = written([&](std::FILE *notesOut) {
                run.end = peakTableStage(settings, {in, report, messagesOut, notesOut});
            });
        });
    });
    std::fclose(in);
    return run;
}

bool startsWith(const std::string &s, const std::string &start)
{
    return s.compare(0, start.size(), start) == 0;
}

bool endsWith(const std::string &s, const std::string &end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The stage stops exactly where the reader stops, with the message for it.
void checkEnd(const StageEnd &end, TableReader::Stop stop)
{
    const bool otherDimension = startsWith(end.lastWords, "Error: fuzz is ") &&
                                endsWith(end.lastWords, "; kova fits 3D CBCACONH-J tables\n");
    const bool unreadable = !otherDimension && startsWith(end.lastWords, "Error: fuzz ");
    const bool wentOn = end.status == 0 && end.lastWords.empty();
    if (wentOn != (stop == TableReader::Stop::None) ||
        otherDimension != (stop == TableReader::Stop::OtherDimension) ||
        unreadable != (stop == TableReader::Stop::Unreadable) || (!wentOn && end.status != 1))
        __builtin_trap();
}

void checkReport(const std::string &report, const std::vector<Assignment> &expected)
{
    // In order, one each; the stage may decline a peak the reader took (one
    // without signal), so a line may skip some of the accepted peaks, and the
    // labels are padded to the widest of those reported.
    const auto trimmed = [](std::string t) {
        t.erase(t.find_last_not_of(' ') + 1);
        return t.erase(0, t.find_first_not_of(' '));
    };
    const std::vector<std::string> column = assignmentColumn(expected);
    std::size_t at = 0;
    std::size_t next = 0;
    while (at < report.size()) {
        const std::size_t end = report.find('\n', at);
        const std::size_t rms = report.find("  RMS:", at);
        if (end == std::string::npos || rms == std::string::npos || rms > end || rms < at + 12)
            __builtin_trap();
        const std::string shown = report.substr(at + 12, rms - at - 12);
        while (next < column.size() && trimmed(column[next]) != trimmed(shown))
            ++next;
        if (next == column.size())
            __builtin_trap();
        checkLine(report.substr(at, end - at), shown);
        ++next;
        at = end + 1;
    }
}

// The picture is checked on the stage's parts: the stage writes it only
// to a file.
void checkPicture(const std::uint8_t *table, std::size_t size, const Settings &settings)
{
    std::FILE *in = fmemopen(const_cast<std::uint8_t *>(table), size, "r");
    std::FILE *messages = std::fopen("/dev/null", "w");
    const TableRun run =
        readAndFit(in, messages, settings.tau, searchWindow(settings.tau.size(), settings.jRange),
                   settings.NOISE);
    std::fclose(in);
    std::fclose(messages);
    if (run.refits > run.fitted)
        __builtin_trap();
    const FitTable &peaks = run.fits;
    checkSvg(written([&](std::FILE *out) {
                 writeFitsSvg(out, peaks, {}, settings.tau, NoiseKind::ReferenceRatios);
             }),
             peaks.reported());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    Settings settings;
    const int delays = input.delayCount();
    settings.jRange = input.jRange();
    settings.NOISE = input.number();
    settings.tau = input.numbers(delays);
    settings.delaysGiven = delays != minDelays;
    settings.nmrDrawTab = "fuzz";
    if (!input.whole() || input.restSize() == 0)
        return 0;
    const std::uint8_t *table = input.rest();
    const std::size_t tableSize = input.restSize();
    const std::optional<JWindow> window = tableFitWindow(settings, settings.tau);

    std::vector<Assignment> expected;
    const TableReader::Stop stop =
        acceptedAssignments(table, tableSize, settings.tau, window, &expected);

    // Every fit of the table costs: the stage runs once, with the TSV for
    // tables of an odd size, else with the text report, and the picture is
    // drawn from a fit of its own for every fourth size.
    settings.tsv = tableSize % 2 == 1;
    const StageRun run = runStage(settings, table, tableSize);
    checkEnd(run.end, stop);
    if (stop != TableReader::Stop::None)
        return 0;
    if (settings.tsv) {
        checkTsv(run.report, expected);
        return 0;
    }
    checkReport(run.report, expected);
    if (tableSize % 4 == 0)
        checkPicture(table, tableSize, settings);
    return 0;
}
