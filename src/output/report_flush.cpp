/*
 * Makes failed buffered writes visible: the report is flushed before a stage goes on, and at the
 * end standard output is closed and standard error flushed, so a lost write turns into a message
 * and status 1.
 */
#include "output/report_flush.h"

#include <cerrno>
#include <cstring>

std::string writeErrorWords(int error)
{
    if (error == 0)
        return "kova: write error\n";
    return std::string("kova: write error: ") + std::strerror(error) + "\n";
}

StageEnd flushReportThen(std::FILE *report, const std::function<StageEnd()> &then)
{
    if (std::fflush(report) == 0)
        return then();
    // Saved at once, because then() or any later call may change errno.
    const int error = errno;
    StageEnd end = error == EPIPE ? then() : StageEnd{1, ""};
    end.reportWriteError = error;
    return end;
}

int closeOutput(int status, int knownError)
{
    bool failed = knownError != 0 || std::ferror(stdout) != 0;
    int error = knownError;
    if (std::fclose(stdout) != 0) {
        failed = true;
        if (error == 0)
            error = errno;
    }
    if (failed)
        std::fputs(writeErrorWords(error).c_str(), stderr);
    if (failed)
        status = 1;
    if (std::fflush(stderr) != 0 || std::ferror(stderr) != 0)
        status = 1;
    return status;
}
