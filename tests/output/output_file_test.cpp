// Writing an output file: whole or not at all, never over the input table,
// through links, devices and pipes, and nothing left behind by a signal.
#include "output/output_file.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "run_kova.h"

namespace {

// The content most tests write, with line feeds, so that a half-written copy differs from it.
const std::string picture = "<svg>\n</svg>\n";

// Lists the names in a directory without . and .., sorted so that a test can compare them with a
// literal vector; the tests use it to show that no temporary file stays beside the output.
std::vector<std::string> entries(const std::string &dir)
{
    std::vector<std::string> names;
    DIR *d = opendir(dir.c_str());
    while (const dirent *e = readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
            names.push_back(e->d_name);
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

// Writes content in one call through writeOutputFile, which is given a callback that puts the text
// on the stream; the result and the message in *error are writeOutputFile's own.
bool write(const std::string &file, const std::string &inputTable, const std::string &content,
           std::string *error)
{
    return writeOutputFile(
        file, inputTable, [&](std::FILE *out) { std::fputs(content.c_str(), out); }, error);
}

// Uses lstat rather than stat, so a symbolic link reports its own type and not its target's; on
// failure st stays zeroed and the result is 0.
mode_t modeOf(const std::string &path)
{
    struct stat st = {};
    lstat(path.c_str(), &st);
    return st.st_mode;
}

TEST(OutputFile, ReplacesTheFileWholeOrLeavesItAsItWas)
{
    TempDir dir;
    const std::string file = dir.path() + "/fits.svg";
    std::string error;
    // The first write creates the file and the second replaces it; afterwards the listing holds
    // fits.svg alone, so neither write left a temporary behind.
    ASSERT_TRUE(write(file, "", "<svg/>\n", &error)) << error;
    EXPECT_EQ(readFile(file), "<svg/>\n");
    ASSERT_TRUE(write(file, "", picture, &error)) << error;
    EXPECT_EQ(readFile(file), picture);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"fits.svg"});

    {
        // A run that fails while writing never commits.
        OutputFile out;
        ASSERT_TRUE(out.open(file, "", &error)) << error;
        std::fputs("<svg>half a pic", out.stream());
    }
    // The OutputFile went out of scope without a commit, so the earlier picture stands and its
    // temporary is gone.
    EXPECT_EQ(readFile(file), picture);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"fits.svg"});

    // A directory that takes the file's place while it is written: the
    // rename fails and the temporary goes.
    OutputFile out;
    ASSERT_TRUE(out.open(file, "", &error)) << error;
    std::fputs(picture.c_str(), out.stream());
    // Between open and commit the target is replaced by a directory, so only the final rename can
    // fail.
    ASSERT_EQ(unlink(file.c_str()), 0);
    ASSERT_EQ(mkdir(file.c_str(), 0700), 0);
    EXPECT_FALSE(out.commit(&error));
    EXPECT_EQ(error, "cannot write " + file + ": Is a directory");
    // Only the directory named fits.svg is left: the failed commit removed its temporary.
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"fits.svg"});
}

TEST(OutputFile, KeepsTheModeOfTheFileItReplaces)
{
    TempDir dir;
    const std::string file = dir.write("fits.svg", "old\n");
    // A mode of 0640 is set by hand, so finding it afterwards shows that the mode came from the
    // file that was replaced.
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    std::string error;
    ASSERT_TRUE(write(file, "", picture, &error)) << error;
    EXPECT_EQ(modeOf(file) & 07777, 0640u);

    // A new picture gets the mode any new file gets, and the umask it was
    // made under is left as it was.
    const mode_t mask = umask(027);
    ASSERT_TRUE(write(dir.path() + "/new.svg", "", picture, &error)) << error;
    // umask returns the previous mask, so this line both restores the caller's mask and checks
    // that writing left 027 in place.
    EXPECT_EQ(umask(mask), 027u);
    // Creation mode 0666 under umask 027 gives 0640: the bits 0666 & ~027.
    EXPECT_EQ(modeOf(dir.path() + "/new.svg") & 07777, 0640u);
}

// One output name checked against one input table. A '!' prefix gives the input exactly as
// written, so "!" gives no table and "!-" gives standard input.
struct TableName {
    const char *label;
    const char *file;   // relative to the test directory
    const char *input;  // relative to the test directory, or taken as is if it starts with '!'
    bool refused;
};

TEST(OutputFile, RefusesTheInputTableUnderAnyName)
{
    const TableName cases[] = {
        {"same name", "peaks.tab", "peaks.tab", true},
        {"another spelling", "sub/../peaks.tab", "peaks.tab", true},
        {"hard link", "hard.svg", "peaks.tab", true},
        {"symbolic link", "soft.svg", "peaks.tab", true},
        {"table read through a link", "peaks.tab", "soft.svg", true},
        {"no table", "peaks.tab", "!", false},
        {"table from standard input", "peaks.tab", "!-", false},
        {"another file", "other.svg", "peaks.tab", false},
    };
    for (const TableName &c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        // Each case gets a fresh directory holding the table, a hard link and a relative symbolic
        // link to it, and a directory named sub, so that sub/../peaks.tab also reaches the table.
        const std::string table = dir.write("peaks.tab", "    1 table\n");
        ASSERT_EQ(mkdir((dir.path() + "/sub").c_str(), 0700), 0);
        ASSERT_EQ(link(table.c_str(), (dir.path() + "/hard.svg").c_str()), 0);
        ASSERT_EQ(symlink("peaks.tab", (dir.path() + "/soft.svg").c_str()), 0);
        const std::string file = dir.path() + "/" + c.file;
        const std::string input =
            c.input[0] == '!' ? std::string(c.input + 1) : dir.path() + "/" + c.input;
        const std::vector<std::string> before = entries(dir.path());

        std::string error;
        // The write must be refused whatever name leads to the table: the same name, a path
        // through sub/.., a hard link, or a symbolic link on either side. After a refusal the
        // table keeps its content.
        EXPECT_EQ(write(file, input, picture, &error), !c.refused);
        if (c.refused) {
            EXPECT_EQ(error, "refusing to write " + file + ": it is the input table");
            EXPECT_EQ(readFile(table), "    1 table\n");
        }
        // An allowed write adds its name to the listing only if the name was new; a refusal leaves
        // the listing exactly as it was before.
        std::vector<std::string> after = before;
        if (!c.refused && std::find(before.begin(), before.end(), c.file) == before.end())
            after.push_back(c.file);
        std::sort(after.begin(), after.end());
        EXPECT_EQ(entries(dir.path()), after);
    }
}

TEST(OutputFile, WritesThroughLinksAndKeepsThem)
{
    TempDir dir;
    const std::string d = dir.path();
    ASSERT_EQ(mkdir((d + "/pictures").c_str(), 0700), 0);
    const std::string target = dir.write("pictures/fits.svg", "old\n");
    // A relative link is read from the link's own directory.
    ASSERT_EQ(mkdir((d + "/links").c_str(), 0700), 0);
    ASSERT_EQ(symlink("../pictures/fits.svg", (d + "/links/fits.svg").c_str()), 0);
    // chain.svg points at a link, so writing to it follows two links to reach pictures/fits.svg.
    ASSERT_EQ(symlink("links/fits.svg", (d + "/chain.svg").c_str()), 0);
    // dangling.svg points at a file that does not exist yet; writing through it must create that
    // file in pictures.
    ASSERT_EQ(symlink("pictures/new.svg", (d + "/dangling.svg").c_str()), 0);

    std::string error;
    ASSERT_TRUE(write(d + "/chain.svg", "", picture, &error)) << error;
    EXPECT_EQ(readFile(target), picture);
    // Both links are still links afterwards: the new content went to the end of the chain and did
    // not replace a link.
    EXPECT_TRUE(S_ISLNK(modeOf(d + "/chain.svg")));
    EXPECT_TRUE(S_ISLNK(modeOf(d + "/links/fits.svg")));

    ASSERT_TRUE(write(d + "/dangling.svg", "", picture, &error)) << error;
    EXPECT_TRUE(S_ISLNK(modeOf(d + "/dangling.svg")));
    EXPECT_EQ(readFile(d + "/pictures/new.svg"), picture);
    // The new file lands at the link's target, and no temporary is left in pictures.
    EXPECT_EQ(entries(d + "/pictures"), (std::vector<std::string>{"fits.svg", "new.svg"}));
}

TEST(OutputFile, WritesAFifoAsAStream)
{
    TempDir dir;
    const std::string fifo = dir.path() + "/fits.svg";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // The reader thread opens the FIFO for reading; without a reader, opening it for writing would
    // block.
    std::thread reader([&] { received = readFile(fifo); });
    // More than any pipe holds, so the reader must be there all along.
    std::string large;
    for (int i = 0; i < 20000; ++i)
        large += "<circle cx=\"1.0\" cy=\"2.0\" r=\"3.5\"/>\n";
    std::string error;
    const bool written = write(fifo, "", large, &error);
    // If the write failed before it opened the FIFO, the reader's open is still waiting; opening
    // and closing a writer end lets it see end of file, so join can return.
    if (!written)
        close(open(fifo.c_str(), O_WRONLY));  // the reader would wait for ever
    reader.join();
    EXPECT_TRUE(written) << error;
    EXPECT_EQ(received, large);
    // The FIFO is written in place rather than replaced by a renamed temporary: it stays a FIFO,
    // and no other entry appears.
    EXPECT_TRUE(S_ISFIFO(modeOf(fifo)));
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"fits.svg"});
}

TEST(OutputFile, WritesDevicesInPlace)
{
    std::string error;
    EXPECT_TRUE(write("/dev/null", "", picture, &error)) << error;
    // /dev/null is still a character device afterwards: a device is written where it is.
    EXPECT_TRUE(S_ISCHR(modeOf("/dev/null")));

    // The write fails only when the stream is flushed: commit says so.
    EXPECT_FALSE(write("/dev/full", "", picture, &error));
    // /dev/full accepts the open and the buffered writes, but the flush fails with ENOSPC, and
    // that error is what comes back.
    EXPECT_EQ(error, "cannot write /dev/full: No space left on device");
    EXPECT_TRUE(S_ISCHR(modeOf("/dev/full")));
}

// One name that open must reject, with the strerror text expected after the name in the message.
struct Refusal {
    const char *label;
    const char *file;  // relative to the test directory
    const char *reason;
};

TEST(OutputFile, RefusesBeforeWritingAByte)
{
    // A 256-byte name, one past the NAME_MAX of 255 on Linux.
    const std::string longName(256, 'n');
    // A trailing slash makes even a missing name count as a directory, so it is refused as one; a
    // regular file used as a directory gives Not a directory.
    const Refusal cases[] = {
        {"read-only file of our own", "readonly.svg", "Permission denied"},
        {"directory", "dir", "Is a directory"},
        {"directory with a slash", "dir/", "Is a directory"},
        {"missing directory with a slash", "missing/", "Is a directory"},
        {"file taken for a directory", "readonly.svg/fits.svg", "Not a directory"},
        {"missing directory", "missing/fits.svg", "No such file or directory"},
        {"name past NAME_MAX", longName.c_str(), "File name too long"},
    };
    for (const Refusal &c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        const std::string readonly = dir.write("readonly.svg", "mine\n");
        ASSERT_EQ(chmod(readonly.c_str(), 0444), 0);
        ASSERT_EQ(mkdir((dir.path() + "/dir").c_str(), 0700), 0);
        const std::string file = dir.path() + "/" + c.file;

        OutputFile out;
        std::string error;
        EXPECT_FALSE(out.open(file, "", &error));
        EXPECT_EQ(error, "cannot write " + file + ": " + c.reason);
        // A refused open gives no stream, and the listing shows neither a temporary nor a new
        // file.
        EXPECT_EQ(out.stream(), nullptr);
        EXPECT_EQ(readFile(readonly), "mine\n");
        EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"dir", "readonly.svg"}));
    }
}

TEST(OutputFile, NamesInMessagesAreWholeAndEscaped)
{
    TempDir dir;
    // The directory part holds an escape byte and a two-byte UTF-8 character; no such directory
    // exists, so the open fails.
    const std::string file = dir.path() + "/no\x1b[31m\xce\xbc directory at all here/fits.svg";
    std::string error;
    EXPECT_FALSE(write(file, "", picture, &error));
    // The escape byte and both bytes of the UTF-8 character appear as \x escapes, while the
    // printable characters between them are unchanged, and the whole name appears.
    EXPECT_EQ(error, "cannot write " + dir.path() +
                         "/no\\x1b[31m\\xce\\xbc directory at all here/fits.svg: No such file "
                         "or directory");
}

TEST(OutputFile, NamesUpToNameMaxKeepTheirTemporaryWithinIt)
{
    // The seven characters of .XXXXXX added to a 249-byte name make 256, one past 255, so at each
    // of these lengths the temporary's name must still fit within NAME_MAX. Both the first write
    // and the replacement must succeed and leave only the file.
    for (const size_t length : {249u, 250u, 255u}) {
        SCOPED_TRACE(length);
        TempDir dir;
        const std::string name(length, 'p');
        const std::string file = dir.path() + "/" + name;
        std::string error;
        ASSERT_TRUE(write(file, "", picture, &error)) << error;
        EXPECT_EQ(readFile(file), picture);
        ASSERT_TRUE(write(file, "", "<svg/>\n", &error)) << error;
        EXPECT_EQ(readFile(file), "<svg/>\n");
        EXPECT_EQ(entries(dir.path()), std::vector<std::string>{name});
    }
}

// What ended a forked child that ran `body`: the signal's number, or -1
// with its exit status in *status.
int endOfChild(const std::function<int()> &body, int *status)
{
    const pid_t pid = fork();
    // The child leaves through _exit with body's result, so the atexit handlers and stdio buffers
    // it copied from the parent are not run or flushed a second time.
    if (pid == 0)
        _exit(body());
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    *status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    return WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : -1;
}

TEST(OutputFile, SignalWhileWritingRemovesTheTemporary)
{
    // By default each of these signals ends the process; the child must still die of the signal,
    // and the old file must survive untouched.
    for (const int signalNumber :
         {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXFSZ}) {
        SCOPED_TRACE(signalNumber);
        TempDir dir;
        const std::string file = dir.write("fits.svg", "old\n");
        int status = 0;
        const int signalled = endOfChild(
            [&] {
                OutputFile out;
                std::string error;
                if (!out.open(file, "", &error))
                    return 2;
                std::fputs("<svg>", out.stream());
                // The flush puts bytes into the temporary before the signal arrives.
                std::fflush(out.stream());
                // The signal is raised while the temporary exists; returning 3 would mean the
                // process survived it.
                raise(signalNumber);
                return 3;
            },
            &status);
        EXPECT_EQ(signalled, signalNumber);
        // The old content is intact, and no temporary remains beside the file.
        EXPECT_EQ(readFile(file), "old\n");
        EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"fits.svg"});
    }
}

// A file the user may write in a directory the user may not: the file is
// not at fault, the temporary beside it is.
TEST(OutputFile, FailedTemporaryIsNamedAsSuch)
{
    // The id named nobody here; the child switches to it for both group and user only when the
    // test runs as root.
    constexpr uid_t nobody = 65534;
    TempDir dir;
    const std::string locked = dir.path() + "/locked";
    ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
    const std::string file = locked + "/fits.svg";
    dir.write("locked/fits.svg", "old\n");
    // Mode 0666 lets any user write the file itself, so only creating the temporary in locked can
    // fail.
    ASSERT_EQ(chmod(file.c_str(), 0666), 0);
    const bool root = geteuid() == 0;
    // Root may write anywhere: the test drops to nobody, who must reach the file.
    if (root)
        ASSERT_EQ(chmod(dir.path().c_str(), 0711), 0);
    else
        ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
    int status = 0;
    endOfChild(
        [&] {
            if (root && (setgid(nobody) != 0 || setuid(nobody) != 0))
                return 2;
            OutputFile out;
            std::string error;
            if (out.open(file, "", &error))
                return 3;
            // The open must fail, and the message must name the temporary's pattern, the file name
            // followed by .XXXXXX; exit code 0 means the message matched exactly.
            return error == "cannot write " + file + ": cannot create its temporary file " + file +
                                ".XXXXXX: Permission denied"
                       ? 0
                       : 4;
        },
        &status);
    // Gives locked its write bit back, so the files in it can be removed after the test.
    chmod(locked.c_str(), 0755);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFile(file), "old\n");
}

// The signal handler reaches one temporary: a second OutputFile that would
// need one is refused while the first holds its own, creates nothing, and
// opens once the first has committed.
TEST(OutputFile, RefusesASecondTemporaryWhileOneIsOpen)
{
    TempDir dir;
    const std::string first = dir.path() + "/first.svg", second = dir.path() + "/second.svg";
    OutputFile a, b;
    std::string error;
    ASSERT_TRUE(a.open(first, "", &error)) << error;
    EXPECT_FALSE(b.open(second, "", &error));
    EXPECT_EQ(error, "cannot write " + second + ": " + std::strerror(EBUSY));
    EXPECT_EQ(b.stream(), nullptr);
    ASSERT_EQ(entries(dir.path()).size(), 1u) << "the first's temporary only";
    // The one entry is the first file's temporary; its first 10 characters are first.svg followed
    // by a dot.
    EXPECT_EQ(entries(dir.path())[0].substr(0, 10), "first.svg.");

    std::fputs(picture.c_str(), a.stream());
    ASSERT_TRUE(a.commit(&error)) << error;
    ASSERT_TRUE(b.open(second, "", &error)) << error;
    std::fputs(picture.c_str(), b.stream());
    ASSERT_TRUE(b.commit(&error)) << error;
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"first.svg", "second.svg"}));
    EXPECT_EQ(readFile(second), picture);
}

TEST(OutputFile, SignalHandlersOnlyWhileATemporaryExists)
{
    TempDir dir;
    const std::string file = dir.path() + "/fits.svg";
    int status = 0;
    // Ignored under nohup: stays ignored, and the picture is written.
    EXPECT_EQ(endOfChild(
                  [&] {
                      // SIGHUP is ignored before open, as nohup leaves it, so the raise below must
                      // do nothing, and the child exits 0 with the picture written.
                      std::signal(SIGHUP, SIG_IGN);
                      OutputFile out;
                      std::string error;
                      if (!out.open(file, "", &error))
                          return 2;
                      raise(SIGHUP);
                      std::fputs(picture.c_str(), out.stream());
                      return out.commit(&error) ? 0 : 4;
                  },
                  &status),
              -1);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFile(file), picture);

    // After commit the program's own handling is back.
    EXPECT_EQ(endOfChild(
                  [&] {
                      std::string error;
                      if (!write(file, "", picture, &error))
                          return 2;
                      struct sigaction now = {};
                      sigaction(SIGTERM, nullptr, &now);
                      // After the commit, SIGTERM's handling is the default the child started
                      // with; a handler still installed would give 5.
                      return now.sa_handler == SIG_DFL ? 0 : 5;
                  },
                  &status),
              -1);
    EXPECT_EQ(status, 0);
}

}  // namespace
