// Reading a peak table: the layout of its header, then its peak lines.
#include "reading/table_reader.h"

#include <string_view>
#include <utility>
#include <vector>

#include "reading/delay_count.h"
#include "text/shown_text.h"
#include "text/text.h"

namespace {

// Only these header lines change how the peak lines are read; the rest
// (REMARK, DATA, FORMAT, blank lines) are passed over unread.
bool isLayoutLine(const std::string &line)
{
    return startsWith(line, "VARS") || startsWith(line, "NULLVALUE") ||
           startsWith(line, "NULLSTRING");
}

// A line whose first word holds VARS or FORMAT after other bytes (a stray
// byte-order mark of another encoding, an editor's mark): a damaged header
// line, which read as data would shift every field. The keyword found, or
// nullptr.
std::string_view firstWord(const std::string &line)
{
    std::size_t end = 0;
    while (end < line.size() && !isWhite(line[end]))
        ++end;
    return std::string_view(line).substr(0, end);
}

const char *damagedKeyword(const std::string &line)
{
    const std::string_view first = firstWord(line);
    for (const char *keyword : {"VARS", "FORMAT"}) {
        const std::size_t at = first.find(keyword);
        if (at != std::string_view::npos && at > 0)
            return keyword;
    }
    return nullptr;
}

// "has 4 intensity columns (Z_A0 to Z_A3) and 3 delays; give 4 delays, one
// per column, with --delays", or why no number of delays would do.
std::string intensityMismatch(const TableLayout &layout, const std::vector<int> &fields, int delays)
{
    const int columns = static_cast<int>(fields.size());
    // The names are the table's text, shown as a warning shows a field.
    const std::string first = quoteField(layout.names[static_cast<std::size_t>(fields.front())]);
    const std::string last = quoteField(layout.names[static_cast<std::size_t>(fields.back())]);
    const std::string has = "has " + std::to_string(columns) +
                            (columns == 1 ? " intensity column (" + first + ")"
                                          : " intensity columns (" + first + " to " + last + ")");
    if (columns < minDelays)
        return has + "; kova needs at least " + std::to_string(minDelays) +
               " spectra, one per delay";
    if (columns > maxDelays)
        return has + "; kova fits at most " + std::to_string(maxDelays) + " delays";
    return has + " and " + std::to_string(delays) + " delays; give " + std::to_string(columns) +
           " delays, one per column, with --delays";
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
    if (const char *keyword = damagedKeyword(line)) {
        refuse(Stop::Unreadable, "cannot be read: a line begins \"" + quoteField(firstWord(line)) +
                                     "\", a damaged " + keyword + " line");
        return PeakLine::NotPeak;
    }
    return classifyLine(line, format_, peak);
}

void TableReader::takeHeaderLine(const std::string &line)
{
    std::string error;
    if (!readHeaderLine(line, &layout_, &error))
        return refuse(Stop::Unreadable, "cannot be read: " + error);
    if (std::optional<LineFormat> format = lineFormatOf(layout_, delays_)) {
        format_ = std::move(*format);
        return;
    }
    std::string other = refusalOf(layout_);
    if (!other.empty())
        return refuse(Stop::OtherDimension, std::move(other));
    refuse(Stop::Unreadable, intensityMismatch(layout_, namedIntensityFields(layout_), delays_));
}

void TableReader::refuse(Stop stop, std::string why)
{
    stop_ = stop;
    why_ = std::move(why);
}
