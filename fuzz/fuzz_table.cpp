// The peak table reader over arbitrary file content: every line is read and
// classified as the peak table mode does it, header lines included, until a
// header line stops the reading. The input's first byte is the number of
// delays (3 to 64); the rest is the table, of either kind.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "reading/peak_line.h"
#include "reading/table_reader.h"
#include "table_lines.h"

namespace {

// What the report may show: printable ASCII without blanks, 40 bytes at most.
bool isShowable(const std::string &label)
{
    if (label.empty() || label.size() > maxLabelLength)
        return false;
    for (const char c : label)
        if (c < 0x21 || c > 0x7e)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const int delays = input.delayCount();
    TableReader reader(delays);
    forEachLine(input.rest(), input.restSize(), [&](const std::string &line) {
        Peak peak;
        const PeakLine kind = reader.read(line, &peak);
        if (reader.stop() != TableReader::Stop::None) {
            if (reader.why().empty())
                __builtin_trap();  // every stop says why
            return false;
        }
        const Assignment &a = peak.assignment;
        if (kind == PeakLine::Peak && !a.isLabel && a.number < 0)
            __builtin_trap();  // negative numbers must be refused
        if (kind == PeakLine::Peak && a.isLabel && !isShowable(a.label))
            __builtin_trap();  // every label can be shown as it is
        if (kind == PeakLine::Peak && peak.intensity.size() != static_cast<std::size_t>(delays))
            __builtin_trap();  // one intensity per delay
        if (kind == PeakLine::Malformed && peak.problem.empty())
            __builtin_trap();  // every refusal says why
        return true;
    });
    return 0;
}
