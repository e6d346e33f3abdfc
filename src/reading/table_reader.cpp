// Reading a peak table: the layout of its header, then its peak lines.
#include "reading/table_reader.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "reading/delay_count.h"
#include "text/number_word.h"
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

// A blank line, or one of the header lines of the nmrPipe family: read or
// passed over, they make a file a table.
bool isHeaderLine(const std::string &line)
{
    const std::vector<std::string_view> words = splitWords(line);
    if (words.empty())
        return true;
    const std::string_view first = words.front();
    for (const char *keyword : {"REMARK", "DATA", "VARS", "FORMAT", "NULLVALUE", "NULLSTRING"})
        if (first == keyword)
            return true;
    return false;
}

// UTF-16 or UTF-32 text: zero bytes make a quarter of a line or more (ASCII
// letters in UTF-16 are half zero bytes). A stray zero byte in a field is
// that line's problem only.
bool isOtherEncoding(const std::string &line)
{
    const auto zeros = std::count(line.begin(), line.end(), '\0');
    return zeros > 0 && static_cast<std::size_t>(zeros) * 4 >= line.size();
}

// A zero byte is no text kova reads: UTF-16 or UTF-32 (every other byte or
// three in four zero for ASCII letters), or binary data.
std::string encodingProblem(const std::string &line, long lineNumber)
{
    const unsigned char b0 = line.size() > 0 ? static_cast<unsigned char>(line[0]) : 0;
    const unsigned char b1 = line.size() > 1 ? static_cast<unsigned char>(line[1]) : 0;
    if (lineNumber == 1 && ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF)))
        return "cannot be read: it is UTF-16 (or UTF-32) text, by its byte-order mark; kova reads "
               "ASCII or UTF-8: save the table as such";
    return "cannot be read: line " + std::to_string(lineNumber) +
           " holds zero bytes, as UTF-16 or UTF-32 text or binary data do; kova reads ASCII or "
           "UTF-8: save the table as such";
}

}  // namespace

TableReader::TableReader(int delays) : delays_(delays), format_(classicFormat(delays))
{
}

PeakLine TableReader::read(const std::string &line, Peak *peak)
{
    ++lines_;
    if (lines_ == 1)
        firstLine_ = line.substr(0, line.find_first_of("\r\n"));
    if (isOtherEncoding(line)) {
        refuse(Stop::Unreadable, encodingProblem(line, lines_));
        return PeakLine::NotPeak;
    }
    if (isLayoutLine(line)) {
        sawTableLine_ = true;
        takeHeaderLine(line);
        return PeakLine::NotPeak;
    }
    if (const char *keyword = damagedKeyword(line)) {
        refuse(Stop::Unreadable, "cannot be read: a line begins \"" + quoteField(firstWord(line)) +
                                     "\", a damaged " + keyword + " line");
        return PeakLine::NotPeak;
    }
    if (isHeaderLine(line))
        sawTableLine_ = true;
    return readPeakLine(line, peak);
}

PeakLine TableReader::readPeakLine(const std::string &line, Peak *peak)
{
    const PeakLine kind = classifyLine(line, format_, peak);
    if (kind != PeakLine::NotPeak)
        sawTableLine_ = true;
    // Where the intensities are the fields after the named columns, a number
    // more is an intensity more: its delay is missing, and the fit would
    // drop that intensity without a word. Words after them are passed over.
    if ((kind == PeakLine::Peak || kind == PeakLine::Unassigned) &&
        layout_.intensityFields.empty()) {
        const std::vector<std::string_view> words = splitWords(line);
        const std::size_t columns = format_.fields.size() - static_cast<std::size_t>(delays_);
        std::size_t fields = format_.fields.size();
        float number = 0.0f;
        while (fields < words.size() &&
               readNumberWord(std::string(words[fields]), &number) == NumberWord::Number)
            ++fields;
        if (fields > format_.fields.size())
            refuse(Stop::Unreadable, "has " + std::to_string(fields - columns) +
                                         " intensities after its " + std::to_string(columns) +
                                         " columns on line " + std::to_string(lines_) + " and " +
                                         std::to_string(delays_) + " delays; give " +
                                         std::to_string(fields - columns) +
                                         " delays, one per intensity, with "
                                         "--delays");
    }
    return kind;
}

void TableReader::finish()
{
    if (stop_ == Stop::None && lines_ > 0 && !sawTableLine_)
        refuse(Stop::Unreadable, "holds no peak table: none of its " + std::to_string(lines_) +
                                     (lines_ == 1 ? " line" : " lines") +
                                     " is a header line (REMARK, DATA, VARS, FORMAT) or a peak "
                                     "line; the first reads \"" +
                                     quoteField(firstLine_) + "\"");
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
