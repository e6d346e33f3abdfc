#include "output/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "text/shown_text.h"
#include "text/split_mix.h"

namespace {

// Every signal whose default action ends the program and that may come
// from outside while the picture is written: a user's keys (INT, QUIT), a
// kill (TERM, HUP, USR1, USR2), a timer (ALRM) and a file-size limit
// (XFSZ). PIPE is not among them: the picture is then written anyway.
// KILL and STOP cannot be caught.
constexpr int cleanupSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,
                                  SIGUSR1, SIGUSR2, SIGALRM, SIGXFSZ};
constexpr int signalCount = sizeof cleanupSignals / sizeof cleanupSignals[0];
// Links followed before giving up, as the kernel does (MAXSYMLINKS).
constexpr int linkHops = 40;
constexpr char temporarySuffix[] = ".XXXXXX";
constexpr std::size_t suffixLength = sizeof temporarySuffix - 1;

// The temporary a signal handler removes. A handler may safely touch nothing
// but a plain static buffer, so this one path is kept program-wide; empty
// while no temporary exists.
char pendingTemporary[PATH_MAX];

void removeTemporaryAndDie(int signalNumber)
{
    unlink(pendingTemporary);
    signal(signalNumber, SIG_DFL);
    // Delivered when the handler returns and unblocks it: the program ends
    // with the status the signal gives, as it would have without us.
    raise(signalNumber);
}

sigset_t cleanupSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int s : cleanupSignals)
        sigaddset(&set, s);
    return set;
}

// Holds the cleanup signals back while the temporary and the handlers that
// know about it change together.
class SignalsHeld {
public:
    SignalsHeld()
    {
        const sigset_t set = cleanupSet();
        pthread_sigmask(SIG_BLOCK, &set, &old_);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
    SignalsHeld(const SignalsHeld &) = delete;
    SignalsHeld &operator=(const SignalsHeld &) = delete;

private:
    sigset_t old_;
};

// A signal the program was told to ignore (nohup) stays ignored.
void installCleanup(struct sigaction *previous)
{
    struct sigaction cleanup = {};
    cleanup.sa_handler = removeTemporaryAndDie;
    cleanup.sa_mask = cleanupSet();
    for (int i = 0; i < signalCount; ++i) {
        sigaction(cleanupSignals[i], nullptr, &previous[i]);
        if (previous[i].sa_handler != SIG_IGN)
            sigaction(cleanupSignals[i], &cleanup, nullptr);
    }
}

void restoreHandlers(const struct sigaction *previous)
{
    for (int i = 0; i < signalCount; ++i)
        sigaction(cleanupSignals[i], &previous[i], nullptr);
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// "-" is the table read from standard input: the file standard input is
// (a regular file, a FIFO, /dev/stdin's target) is the table then.
bool isInputTable(const struct stat &file, const std::string &table)
{
    struct stat tableFile = {};
    if (table.empty())
        return false;
    const int found =
        table == "-" ? fstat(STDIN_FILENO, &tableFile) : stat(table.c_str(), &tableFile);
    return found == 0 && sameFile(file, tableFile);
}

// `kova ... --plot /dev/stdout > x`: the file already holds the report.
bool isStandardOutput(const struct stat &file)
{
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat stream = {};
        if (fstat(fd, &stream) == 0 && sameFile(file, stream))
            return true;
    }
    return false;
}

// 0, or why the user may not write the existing file. access() allows root
// everything, so a file of one's own without its owner's write bit is
// refused too: the bit says "do not overwrite", as it does to cp.
int writePermission(const std::string &file, const struct stat &existing)
{
    if (faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0)
        return errno;
    if (existing.st_uid == geteuid() && (existing.st_mode & S_IWUSR) == 0)
        return EACCES;
    return 0;
}

// The directory part of a path, with its final '/'; empty for a bare name.
std::string directoryOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Where a new file named `file` goes: past every link, so that a dangling
// link gets its target created rather than replaced by a plain file.
// 0, or the errno that stops the file: "new/" names a directory that is not
// there, and open(2) says so too.
int newFileTarget(const std::string &file, std::string *target)
{
    std::string path = file;
    for (int hop = 0; hop <= linkHops; ++hop) {
        struct stat st = {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *target = path;
            return path.back() == '/' ? EISDIR : 0;
        }
        char link[PATH_MAX];
        const ssize_t n = readlink(path.c_str(), link, sizeof link);
        if (n < 0)
            return errno;
        if (n == static_cast<ssize_t>(sizeof link))
            return ENAMETOOLONG;
        const std::string to(link, static_cast<std::size_t>(n));
        path = to[0] == '/' ? to : directoryOf(path) + to;
    }
    return ELOOP;
}

// The target's name cut short enough that the suffix still fits within
// NAME_MAX; it lives in the target's directory, so the rename is atomic.
std::string temporaryFor(const std::string &target)
{
    const std::string directory = directoryOf(target);
    const std::string name = target.substr(directory.size());
    return directory + name.substr(0, NAME_MAX - suffixLength) + temporarySuffix;
}

// Creates the file `pattern` names, its trailing XXXXXX made unique, as
// mkstemp does, but with the mode any new file gets (0666 less the umask,
// which the kernel applies), so that the process's umask is never touched.
int createTemporary(std::string *pattern)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::uint64_t state =
        static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(getpid()) << 32);
    const std::size_t at = pattern->size() - 6;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::uint64_t bits = splitMix64(state++);
        for (std::size_t k = 0; k < 6; ++k, bits /= 62)
            (*pattern)[at + k] = letters[bits % 62];
        const int fd = ::open(pattern->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

static_assert(OutputFile::cleanupSignalCount == signalCount, "one saved handler per signal");

OutputFile::~OutputFile()
{
    discard();
}

bool OutputFile::open(const std::string &file, const std::string &inputTable, std::string *error)
{
    discard();
    shownName_ = quoteName(file);
    if (file.empty())
        return fail(ENOENT, error);
    struct stat existing = {};
    if (stat(file.c_str(), &existing) != 0)
        return errno == ENOENT ? openNew(file, error) : fail(errno, error);
    if (isInputTable(existing, inputTable)) {
        *error = "refusing to write " + shownName_ + ": it is the input table";
        return false;
    }
    if (S_ISDIR(existing.st_mode))
        return fail(EISDIR, error);
    if (!S_ISREG(existing.st_mode))
        return openDirect(file, false, error);
    if (isStandardOutput(existing))
        return openDirect(file, true, error);
    if (const int e = writePermission(file, existing))
        return fail(e, error);
    char resolved[PATH_MAX];
    if (realpath(file.c_str(), resolved) == nullptr)
        return fail(errno, error);
    return openTemporary(resolved, &existing, error);
}

bool OutputFile::openNew(const std::string &file, std::string *error)
{
    std::string target;
    if (const int e = newFileTarget(file, &target))
        return fail(e, error);
    return openTemporary(target, nullptr, error);
}

bool OutputFile::openDirect(const std::string &path, bool append, std::string *error)
{
    // The file may be our own standard output under another name: what the
    // program has printed goes first.
    std::fflush(stdout);
    std::fflush(stderr);
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : 0));
    if (fd < 0)
        return fail(errno, error);
    stream_ = fdopen(fd, "w");
    if (stream_ == nullptr) {
        const int e = errno;
        close(fd);
        return fail(e, error);
    }
    return true;
}

bool OutputFile::openTemporary(const std::string &target, const struct stat *existing,
                               std::string *error)
{
    std::string temporary = temporaryFor(target);
    if (temporary.size() >= sizeof pendingTemporary)
        return fail(ENAMETOOLONG, error);
    if (pendingTemporary[0] != '\0')
        return fail(EBUSY, error);
    int fd = -1;
    {
        const SignalsHeld held;
        const std::string pattern = temporary;
        fd = createTemporary(&temporary);
        if (fd < 0) {
            // Where the directory is there, the file itself may well be
            // writable (in a directory the user may not write): say which
            // file could not be made.
            const int e = errno;
            if (e == ENOENT || e == ENOTDIR)
                return fail(e, error);
            *error = "cannot write " + shownName_ + ": cannot create its temporary file " +
                     quoteName(pattern) + ": " + std::strerror(e);
            return false;
        }
        std::memcpy(pendingTemporary, temporary.c_str(), temporary.size() + 1);
        installCleanup(previous_);
    }
    temporary_ = temporary;
    target_ = target;
    // A replaced file's picture keeps its mode (and its owner, where we may
    // give it away: only root may, and otherwise the picture is the user's).
    if (existing != nullptr) {
        if (fchown(fd, existing->st_uid, existing->st_gid) != 0) {
            // Not root: the picture stays the user's.
        }
        if (fchmod(fd, existing->st_mode & 07777) != 0) {
            const int e = errno;
            close(fd);
            releaseTemporary(false);
            return fail(e, error);
        }
    }
    stream_ = fdopen(fd, "w");
    if (stream_ == nullptr) {
        const int e = errno;
        close(fd);
        releaseTemporary(false);
        return fail(e, error);
    }
    return true;
}

bool OutputFile::commit(std::string *error)
{
    if (stream_ == nullptr)
        return fail(EBADF, error);
    int e = closeStream();
    if (!temporary_.empty()) {
        const int renamed = releaseTemporary(e == 0);
        if (e == 0)
            e = renamed;
    }
    return e == 0 || fail(e, error);
}

int OutputFile::closeStream()
{
    // A failed write earlier may have lost its errno; the flag remains.
    const bool failedBefore = std::ferror(stream_) != 0;
    int e = 0;
    if (std::fflush(stream_) != 0)
        e = errno;
    else if (failedBefore)
        e = EIO;
    if (e == 0 && !temporary_.empty() && fsync(fileno(stream_)) != 0)
        e = errno;
    if (std::fclose(stream_) != 0 && e == 0)
        e = errno;
    stream_ = nullptr;
    return e;
}

int OutputFile::releaseTemporary(bool keep)
{
    int e = 0;
    {
        const SignalsHeld held;
        if (keep && std::rename(temporary_.c_str(), target_.c_str()) != 0)
            e = errno;
        if (!keep || e != 0)
            unlink(temporary_.c_str());
        pendingTemporary[0] = '\0';
        restoreHandlers(previous_);
    }
    temporary_.clear();
    return e;
}

void OutputFile::discard()
{
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!temporary_.empty())
        releaseTemporary(false);
}

bool OutputFile::fail(int errnum, std::string *error) const
{
    *error = "cannot write " + shownName_ + ": " + std::strerror(errnum);
    return false;
}

bool writeOutputFile(const std::string &file, const std::string &inputTable,
                     const std::function<void(std::FILE *)> &write, std::string *error)
{
    OutputFile out;
    if (!out.open(file, inputTable, error))
        return false;
    write(out.stream());
    return out.commit(error);
}
