// The picture's target checked before the work: refused as writing it
// would refuse it, and nothing left behind or waited for.
#include "output/output_check.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <string>

#include "run_kova.h"

namespace {

int entryCount(const std::string &dir)
{
    int n = 0;
    DIR *d = opendir(dir.c_str());
    while (const dirent *e = readdir(d))
        n += std::string(e->d_name) != "." && std::string(e->d_name) != "..";
    closedir(d);
    return n;
}

TEST(OutputCheck, RefusesWhatWritingWouldRefuse)
{
    TempDir dir;
    const std::string table = dir.write("peaks.tab", "REMARK\n");
    const std::string readOnly = dir.write("old.svg", "<svg/>\n");
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    const struct {
        std::string file;
        std::string error;
    } cases[] = {
        {dir.path() + "/new.svg", ""},
        {dir.path() + "/no/new.svg", "cannot write " + dir.path() +
                                         "/no/new.svg: No such file or "
                                         "directory"},
        {dir.path(), "cannot write " + dir.path() + ": Is a directory"},
        {table, "refusing to write " + table + ": it is the input table"},
        {readOnly, "cannot write " + readOnly + ": Permission denied"},
        {"/dev/null", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        std::string error;
        EXPECT_EQ(checkOutputFile(c.file, table, &error), c.error.empty());
        EXPECT_EQ(error, c.error);
    }
    // No temporary and no new file stay.
    EXPECT_EQ(entryCount(dir.path()), 2);
}

TEST(OutputCheck, AFifoIsNotOpened)
{
    TempDir dir;
    const std::string fifo = dir.path() + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string error;
    // Opening a FIFO for writing would wait for a reader that never comes.
    EXPECT_TRUE(checkOutputFile(fifo, "", &error)) << error;
}

}  // namespace
