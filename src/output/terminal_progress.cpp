/*
 * Returns a stderr line rewritten in place on each call, or nullptr when stderr is not a terminal,
 * so callers check before calling.
 */
#include "output/terminal_progress.h"

#include <unistd.h>

#include <cstdio>

std::function<void(std::size_t)> terminalProgress(const std::string &what, std::size_t total,
                                                  const std::string &units)
{
    if (isatty(STDERR_FILENO) == 0)
        return nullptr;
    return [what, total, units](std::size_t done) {
        const int shown = std::fprintf(stderr, "\rkova: %s: %zu of %zu %s", what.c_str(), done,
                                       total, units.c_str());
        // Spaces as wide as the last line printed erase it.
        if (done == total)
            std::fprintf(stderr, "\r%*s\r", shown, "");
    };
}
