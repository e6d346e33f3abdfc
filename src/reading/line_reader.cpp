#include "reading/line_reader.h"

#include <cstring>

// The buffer is left as it is: only the len_ bytes each read puts there are
// ever looked at, and clearing 64 KiB per reader would cost the fuzzers.
// cppcheck-suppress uninitMemberVar
LineReader::LineReader(std::FILE *fp) : fp_(fp)
{
}

namespace {

// A UTF-8 byte-order mark, which some editors put before a text's first line.
constexpr char byteOrderMark[] = "\xef\xbb\xbf";
constexpr std::size_t markLength = sizeof byteOrderMark - 1;

}  // namespace

bool LineReader::fill()
{
    len_ = std::fread(buf_, 1, sizeof buf_, fp_);
    pos_ = 0;
    if (atStart_ && len_ >= markLength && std::memcmp(buf_, byteOrderMark, markLength) == 0)
        pos_ = markLength;
    atStart_ = false;
    return len_ > 0;
}

// Lines are cut out of a fixed buffer, so a table of any size is read with
// memory for one line of at most maxLineLength characters. A line ends at a
// line feed (Unix), at CR LF (DOS) or at a CR alone (old Macintosh), and
// keeps what ended it.
LineReader::Result LineReader::next(std::string &line)
{
    line.clear();
    bool tooLong = false;
    bool any = false;
    bool afterCR = false;  // the line's CR ended the buffer: a LF may follow
    for (;;) {
        if (pos_ == len_ && !fill()) {
            if (std::ferror(fp_))
                return Result::Error;
            if (!any)
                return Result::End;
            break;
        }
        if (pos_ == len_)
            continue;  // only a byte-order mark was read
        if (afterCR) {
            if (buf_[pos_] == '\n') {
                if (!tooLong)
                    line += '\n';
                ++pos_;
            }
            break;
        }
        any = true;
        const char *start = buf_ + pos_;
        const std::size_t left = len_ - pos_;
        const void *nl = std::memchr(start, '\n', left);
        const std::size_t upTo = nl ? static_cast<const char *>(nl) - start : left;
        const void *cr = std::memchr(start, '\r', upTo);
        std::size_t take = nl ? upTo + 1 : left;
        bool ended = nl != nullptr;
        if (cr != nullptr) {
            const std::size_t at = static_cast<const char *>(cr) - start;
            // CR LF is one line end; a CR at the buffer's end waits for the next byte.
            ended = at + 1 < left;
            afterCR = !ended;
            take = ended && start[at + 1] == '\n' ? at + 2 : at + 1;
        }
        // What ended the line does not count towards its length.
        const std::size_t content = ended ? take - 1 : take;
        if (!tooLong && line.size() + content > maxLineLength) {
            tooLong = true;
            std::string().swap(line);  // give the memory back at once
        }
        if (!tooLong)
            line.append(start, take);
        pos_ += take;
        if (ended)
            break;
    }
    return tooLong ? Result::TooLong : Result::Line;
}
