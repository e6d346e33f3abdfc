// Writing an output file the user named (the --plot picture) without harm:
// never over the table being read, never half a file in place of a whole
// one, and through links, devices and pipes the way the shell's > would go.
//
// Where the name leads decides how it is written:
// - a new file, or an existing regular file: to a temporary in the same
//   directory, renamed into place by commit(), so that a failed or
//   interrupted run leaves the old file (or none). An existing file keeps
//   its permissions (and, where the system lets us, its owner).
// - a symbolic link: resolved to its final target, which is written as
//   above; the link stays. A dangling link gets its target created.
// - a FIFO, a device or any other file that is not regular, and a regular
//   file that is already our standard output or error (/dev/stdout > x):
//   opened and written directly, appended to what the program printed.
//
// Refused at open(), before a byte is written: the input table under any
// name, a directory, and an existing regular file the user may not write.
//
// While a temporary exists, every catchable signal that would end the
// program (INT, TERM, HUP, QUIT, USR1, USR2, ALRM, XFSZ) removes it and then
// ends the program as the signal would have (a signal the program ignores
// stays ignored). KILL cannot be caught: it leaves the temporary behind.
// The handler can reach only one temporary, so at most one
// OutputFile may hold one at a time; kova writes a single picture.
#ifndef KOVA_OUTPUT_FILE_H
#define KOVA_OUTPUT_FILE_H

#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>

class OutputFile {
public:
    // The signals that remove a temporary (see above).
    static constexpr int cleanupSignalCount = 8;

    OutputFile() = default;
    // Without a successful commit() nothing is left: the temporary goes.
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // Opens `file` for writing. `inputTable` is the path of the table the
    // run reads, refused as `file` however it is named; "-" for a table read
    // from standard input (then the file standard input is, whatever its
    // name); empty when no table is read. On failure returns false with the message in
    // *error: "cannot write NAME: REASON", "cannot write NAME: cannot create
    // its temporary file NAME.XXXXXX: REASON" or "refusing to write NAME: it
    // is the input table", names escaped as every outside text is.
    bool open(const std::string &file, const std::string &inputTable, std::string *error);

    // Where to write between open() and commit(); nullptr when not open.
    std::FILE *stream() const { return stream_; }

    // Flushes and closes the stream and, for a temporary, renames it over
    // the file. On failure the temporary is removed and the reason is in
    // *error, as for open(). The OutputFile is closed afterwards either way.
    bool commit(std::string *error);

private:
    bool openNew(const std::string &file, std::string *error);
    bool openDirect(const std::string &path, bool append, std::string *error);
    bool openTemporary(const std::string &target, const struct stat *existing, std::string *error);
    // Flushes and closes the stream; 0 or the errno of the first failure.
    int closeStream();
    // Renames the temporary over the target (if `keep`) or removes it, and
    // puts the old signal handlers back. 0 or the errno of the rename.
    int releaseTemporary(bool keep);
    // Closes without keeping anything.
    void discard();
    bool fail(int errnum, std::string *error) const;

    std::FILE *stream_ = nullptr;
    std::string shownName_;  // the name as the user gave it, escaped
    std::string target_;     // where a temporary is renamed to
    std::string temporary_;  // empty when writing directly
    // The handlers the cleanup replaced, one per signal it catches.
    struct sigaction previous_[cleanupSignalCount] = {};
};

// open(), write(stream()), commit(): the whole file or, with the reason in
// *error, none.
bool writeOutputFile(const std::string &file, const std::string &inputTable,
                     const std::function<void(std::FILE *)> &write, std::string *error);

#endif
