// Reading a peak table: the layout of its header, then its peak lines.
#include "table_reader.h"

#include <utility>

namespace {

bool startsWith(const std::string &line, const char *word)
{
    return line.compare(0, std::char_traits<char>::length(word), word) == 0;
}

// Only these header lines change how the peak lines are read; the rest
// (REMARK, DATA, FORMAT, blank lines) are passed over unread.
bool isLayoutLine(const std::string &line)
{
    return startsWith(line, "VARS") || startsWith(line, "NULLVALUE") ||
           startsWith(line, "NULLSTRING");
}

// "has 4 intensity columns (Z_A0 to Z_A3) and 3 delays; give one delay per column"
std::string seriesMismatch(int columns, int delays)
{
    const std::string last = "Z_A" + std::to_string(columns - 1);
    const std::string named = columns == 1 ? " intensity column (" + last + ")"
                                           : " intensity columns (Z_A0 to " + last + ")";
    return "has " + std::to_string(columns) + named + " and " + std::to_string(delays) +
           " delays; give one delay per column";
}

}  // namespace

TableReader::TableReader(int delays) : delays_(delays), format_(classicFormat(delays))
{
}

PeakLine TableReader::read(const std::string &line, Peak *peak)
{
    if (isLayoutLine(line)) {
        takeHeaderLine(line);
        return PeakLine::NotPeak;
    }
    return classifyLine(line, format_, peak);
}

void TableReader::takeHeaderLine(const std::string &line)
{
    std::string error;
    if (!readHeaderLine(line, &layout_, &error))
        return refuse(Stop::Unreadable, "cannot be read: " + error);
    std::string other = refusalOf(layout_);
    if (!other.empty())
        return refuse(Stop::OtherDimension, std::move(other));
    const int series = static_cast<int>(layout_.intensityFields.size());
    if (series != 0 && series != delays_)
        return refuse(Stop::Unreadable, seriesMismatch(series, delays_));
    format_ = lineFormatOf(layout_, delays_);
}

void TableReader::refuse(Stop stop, std::string why)
{
    stop_ = stop;
    why_ = std::move(why);
}
