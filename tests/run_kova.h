// Runs the built kova as a separate process, the way a shell would.
#ifndef KOVA_TESTS_RUN_KOVA_H
#define KOVA_TESTS_RUN_KOVA_H

#include <string>
#include <vector>

struct RunResult {
    std::string out;  // standard output, byte for byte
    std::string err;  // standard error
    int status = -1;  // exit status, or -1 if the process did not exit normally
    int signal = 0;   // the signal that ended it, if one did
};

// Where kova's streams go and the limits it runs under, for runKovaWith.
struct RunSetup {
    std::string stdinPath;    // standard input, or /dev/null
    std::string stdoutPath;   // receives standard output instead of RunResult::out
    std::string stderrPath;   // receives standard error instead of RunResult::err
    long fileSizeLimit = -1;  // bytes any file may grow to (ulimit -f), or no limit
    long memoryLimit = -1;    // bytes of address space (ulimit -v), or no limit
};
RunResult runKovaWith(const std::vector<std::string> &argv, const RunSetup &setup);

// argv[0] is passed as given, so a test can choose the program's name.
// stdoutPath, if not empty, receives standard output instead (e.g. /dev/full);
// stdinPath, if not empty, is read as standard input instead of /dev/null.
// The note of a run whose intensities look like ratios to a reference, given
// where the noise enters what is written (--mc, --tsv, --plot).
inline const std::string referenceNote =
    "Note: the intensities are taken as ratios to a reference spectrum (the first is neither 1 "
    "on every peak nor of HEIGHT's size); their noise as -noise / HEIGHT at every ratio (1 / S/N), "
    "with the reference's own noise shared by all\n";

// The warning after the report when more than a fifth of the fits do not
// match the noise.
inline const std::string mismatchWarning =
    "Warning: more than a fifth of the fits do not match the noise; check the delays (their "
    "order, and seconds), the -noise level, and that the intensities are the table's right "
    "columns\n";

RunResult runKova(const std::vector<std::string> &argv, const std::string &stdoutPath = "",
                  const std::string &stdinPath = "");

// As `kova ... | head -1`: standard output is a pipe that is read up to the
// first line feed and then closed; `out` holds that line.
RunResult runKovaIntoHead(const std::vector<std::string> &argv);

// A directory for a test's own fixtures, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &path() const { return path_; }
    // Writes `content` to a file of that name and returns its path.
    std::string write(const std::string &name, const std::string &content) const;

private:
    std::string path_;
};

std::string readFile(const std::string &path);

// The directory of the public tables beside the project (see its
// SOURCES.md), ending in '/': $KOVA_REALDATA if set, else shared/realdata
// beside the source tree. Tests that use them skip when it holds none.
std::string realDataDir();

#endif
