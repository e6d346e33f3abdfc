// The whole peak table stage in process, fits and report included: the
// input's first 16 bytes are the noise and the three delays as raw floats (so NaN,
// infinities and absurd delays are reached), the rest is the table.
// Afterwards the report must hold exactly the assignments of the lines the
// reader accepted, in the report's order, one line each, every line in the
// report's format.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "assignment_fits.h"
#include "peak_table.h"
#include "report.h"
#include "table_lines.h"
#include "table_reader.h"

namespace {

// The assignments the reader accepts, to be reported (not 0), each once in
// the report's order; read independently of the stage. Also how the stage
// must end: at the header line that stops the reader, if one does.
TableReader::Stop acceptedAssignments(const std::uint8_t *data, std::size_t size,
                                      std::vector<Assignment> *accepted)
{
    TableReader reader(3);
    forEachLine(data, size, [&](const std::string &line) {
        Peak peak;
        const PeakLine kind = reader.read(line, &peak);
        if (reader.stop() != TableReader::Stop::None)
            return false;
        const Assignment &a = peak.assignment;
        if (kind == PeakLine::Peak && (a.isLabel || a.number != 0))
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 17)
        return 0;
    float settings[4];
    std::memcpy(settings, data, sizeof settings);
    const float noise = settings[0];
    const std::vector<float> tau(settings + 1, settings + 4);
    const std::uint8_t *table = data + 16;
    const std::size_t tableSize = size - 16;

    std::vector<Assignment> expected;
    const TableReader::Stop stop = acceptedAssignments(table, tableSize, &expected);

    std::FILE *fp = fmemopen(const_cast<std::uint8_t *>(table), tableSize, "r");
    char *messageText = nullptr, *reportText = nullptr;
    std::size_t messageSize = 0, reportSize = 0;
    std::FILE *messagesOut = open_memstream(&messageText, &messageSize);
    std::FILE *reportOut = open_memstream(&reportText, &reportSize);
    const TableRun run = fitTable(fp, messagesOut, tau, noise);
    const std::vector<Reported> peaks = reportedPeaks(run);
    writeReport(reportOut, peaks, {});
    std::fclose(fp);
    std::fclose(messagesOut);
    std::fclose(reportOut);

    const bool otherDimension = stop == TableReader::Stop::OtherDimension;
    const bool unreadable = stop == TableReader::Stop::Unreadable;
    if ((run.outcome == TableRun::Outcome::NotThreeD) != otherDimension ||
        (run.outcome == TableRun::Outcome::Unreadable) != unreadable)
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
        if (run.refits > run.fits)
            __builtin_trap();
    }
    std::free(messageText);
    std::free(reportText);
    return 0;
}
