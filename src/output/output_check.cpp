/*
 * Checks an output file before any work: an existing non-regular, non-directory file is only asked
 * for write permission, and everything else goes through a trial OutputFile::open.
 */
#include "output/output_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "output/output_file.h"
#include "text/shown_text.h"

bool checkOutputFile(const std::string &file, const std::string &inputTable, std::string *error)
{
    struct stat existing = {};
    // A directory or a missing file skips this branch, and OutputFile::open then gives its own
    // refusal or creates the new file.
    if (!file.empty() && stat(file.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) &&
        !S_ISDIR(existing.st_mode)) {
        if (faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0)
            return true;
        *error = "cannot write " + quoteName(file) + ": " + std::strerror(errno);
        return false;
    }
    OutputFile probe;  // closed without a commit: its temporary goes with it
    return probe.open(file, inputTable, error);
}
