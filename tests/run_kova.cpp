/*
 * Runs the built kova as a child process with chosen standard streams and resource limits, then
 * collects its output, exit status and ending signal. runKovaWith and runKova send standard output
 * and error to files in a fresh TempDir, or to paths the caller names, and read them back after
 * the child has been reaped. runKovaIntoHead reads standard output through a pipe instead.
 * startKova forks and wires up the child, and exitStatus waits for it.
 */
#include "run_kova.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string realDataDir()
{
    const char *dir = std::getenv("KOVA_REALDATA");
    // The variable's value gets a '/' appended, while the fallback path already ends in one.
    return dir ? std::string(dir) + "/" : KOVA_SOURCE_DIR "/../shared/realdata/";
}

TempDir::TempDir()
{
    const char *base = std::getenv("TMPDIR");
    // An empty TMPDIR also falls back to /tmp. mkdtemp replaces the six X's in place, so pattern
    // becomes the created directory's path.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/kova-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;  // leftover fixtures in /tmp are harmless
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::write(const std::string &name, const std::string &content) const
{
    const std::string file = path_ + "/" + name;
    std::ofstream out(file, std::ios::binary);
    out << content;
    return file;
}

namespace {

// Starts kova with standard input from `inPath` (or /dev/null), standard
// output on `outFd` and standard error to `errFile`.
pid_t startKova(const std::vector<std::string> &argv, int outFd, const std::string &errFile,
                const std::string &inPath = "", long fileSizeLimit = -1, long memoryLimit = -1)
{
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = open(inPath.empty() ? "/dev/null" : inPath.c_str(), O_RDONLY);
        // The child exits 126 when a stream cannot be opened, 125 when a limit cannot be set and
        // 127 when execv returns, so setup failures show as these statuses.
        if (outFd < 0 || err < 0 || in < 0)
            _exit(126);
        // The soft and hard limits are both set, and a negative value skips the limit.
        const rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
        if (fileSizeLimit >= 0 && setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(125);
        const rlimit memory{static_cast<rlim_t>(memoryLimit), static_cast<rlim_t>(memoryLimit)};
        if (memoryLimit >= 0 && setrlimit(RLIMIT_AS, &memory) != 0)
            _exit(125);
        dup2(in, 0);
        // The descriptor's O_CLOEXEC flag is not copied by dup2, so standard output survives execv
        // while the original descriptor closes.
        dup2(outFd, 1);
        dup2(err, 2);
        execv(KOVA_BINARY, args.data());
        _exit(127);
    }
    return pid;
}

int exitStatus(pid_t pid, int *signal = nullptr)
{
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    if (signal != nullptr)
        *signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
    // The status is -1 when the child was killed; the signal is 0 when it exited normally.
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

}  // namespace

RunResult runKovaWith(const std::vector<std::string> &argv, const RunSetup &setup)
{
    TempDir dir;
    const std::string outFile = setup.stdoutPath.empty() ? dir.path() + "/out" : setup.stdoutPath;
    const std::string errFile = setup.stderrPath.empty() ? dir.path() + "/err" : setup.stderrPath;
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const pid_t pid =
        startKova(argv, out, errFile, setup.stdinPath, setup.fileSizeLimit, setup.memoryLimit);
    // The parent closes its copy, leaving the file open only in the child.
    if (out >= 0)
        close(out);

    RunResult r;
    r.status = exitStatus(pid, &r.signal);
    if (setup.stdoutPath.empty())
        r.out = readFile(outFile);
    if (setup.stderrPath.empty())
        r.err = readFile(errFile);
    return r;
}

RunResult runKova(const std::vector<std::string> &argv, const std::string &stdoutPath,
                  const std::string &stdinPath)
{
    RunSetup setup;
    setup.stdoutPath = stdoutPath;
    setup.stdinPath = stdinPath;
    return runKovaWith(argv, setup);
}

RunResult runKovaIntoHead(const std::vector<std::string> &argv)
{
    TempDir dir;
    const std::string errFile = dir.path() + "/err";
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t pid = startKova(argv, ends[1], errFile);
    // Closing the parent's write end lets read see end of file once kova exits, even if it never
    // prints a line feed.
    close(ends[1]);

    RunResult r;
    char c = 0;
    while (read(ends[0], &c, 1) == 1) {
        r.out += c;
        if (c == '\n')
            break;
    }
    // Closing the read end after the first line makes kova's later writes fail with a broken pipe,
    // as under head -1.
    close(ends[0]);
    r.status = exitStatus(pid);
    r.err = readFile(errFile);
    return r;
}
