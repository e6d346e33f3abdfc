// A peak table read line by line: the header lines lay out the peak lines,
// which are read by that layout (see table_layout.h for the rules).
#ifndef KOVA_TABLE_READER_H
#define KOVA_TABLE_READER_H

#include <string>

#include "reading/peak_line.h"
#include "reading/table_layout.h"

class TableReader {
public:
    // `delays`: the intensities a classic table carries after its columns,
    // and the number of Z_A columns a table that names them must have.
    explicit TableReader(int delays);

    // Why the reading stopped at a header line.
    enum class Stop {
        None,
        OtherDimension,  // a table kova does not read: a 2D or 4D one without Z_A columns
        Unreadable,      // a header line kova cannot follow or a damaged one (a VARS or
                         // FORMAT keyword after other bytes), named intensity columns (Z_A,
                         // or after the 33 standard ones) that do not match the delays, a
                         // peak line with more intensities than delays where the columns
                         // are not named by Z_A, text in another encoding (a zero byte:
                         // UTF-16, UTF-32), or a table none of whose lines is a header or
                         // a peak line (see finish)
    };

    // Reads one line: a peak line into *peak, as classifyLine does. A header
    // line is NotPeak; if it stops the reading, stop() says so from then on.
    PeakLine read(const std::string &line, Peak *peak);

    // Called after the last line: a table with lines, none of them blank, a
    // header line (REMARK, DATA, VARS, FORMAT, NULLVALUE, NULLSTRING) or a
    // peak line, is no peak table, and stops as Unreadable.
    void finish();

    Stop stop() const { return stop_; }
    // For OtherDimension what the table is, e.g. "a 2D peak table (its VARS
    // line has no Z_AXIS)"; for Unreadable what follows the file's name in
    // the message, e.g. "cannot be read: its VARS line has no ASS column".
    const std::string &why() const { return why_; }

private:
    void takeHeaderLine(const std::string &line);
    PeakLine readPeakLine(const std::string &line, Peak *peak);
    void refuse(Stop stop, std::string why);

    int delays_;
    TableLayout layout_;
    LineFormat format_;
    Stop stop_ = Stop::None;
    long lines_ = 0;             // lines read so far
    bool sawTableLine_ = false;  // a blank, header or peak line among them
    std::string firstLine_;      // the first line, for the message of finish
    std::string why_;
};

#endif
