// Out of memory: the run says so on standard error and ends with status 1,
// instead of ending through std::terminate with an abort.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "run_kova.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool addressSanitizer = true;
#else
constexpr bool addressSanitizer = false;
#endif
#else
constexpr bool addressSanitizer = false;
#endif

// A header line of almost a MiB is kept whole, in a string that grows to
// it. Under address space limits rising from 1 MiB, kova first cannot start,
// then runs out of memory on that line, then reads the table; the runs in
// between must say so and nothing else.
TEST(OutOfMemory, SaysSoAndEndsWithStatusOne)
{
    if (addressSanitizer)
        GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than any limit";
    TempDir dir;
    const std::string table = dir.write("long.tab", "REMARK " + std::string(1000000, 'x') + "\n");
    RunSetup setup;
    int saidSo = 0;
    bool ranThrough = false;
    for (long limit = 1L << 20; limit <= 256L << 20 && !ranThrough; limit += 256L << 10) {
        setup.memoryLimit = limit;
        const RunResult r = runKovaWith({"kova", "-tab", table, "-noise", "1"}, setup);
        ranThrough = r.status == 0;
        if (r.err == "kova: out of memory\n") {
            ++saidSo;
            EXPECT_EQ(r.status, 1) << "at " << limit << " bytes";
            EXPECT_EQ(r.out, "") << "at " << limit << " bytes";
        }
    }
    EXPECT_TRUE(ranThrough);
    EXPECT_GT(saidSo, 0);
}

// Under an address space so small that the runtime cannot even set aside
// its reserve for exceptions, the first allocation fails where no exception
// can be made for it: still said as out of memory, status 1, for every mode.
TEST(OutOfMemory, AtStartUpToo)
{
    if (addressSanitizer)
        GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than any limit";
    RunSetup setup;
    int saidSo = 0;
    for (long limit = 4L << 20; limit <= 8L << 20; limit += 32L << 10) {
        setup.memoryLimit = limit;
        for (const std::vector<std::string> &run :
             {std::vector<std::string>{"kova", "--version"},
              std::vector<std::string>{"kova", "-err", "10", "--seed", "1"}}) {
            const RunResult r = runKovaWith(run, setup);
            // Below some limit the program cannot be loaded at all.
            if (r.status == 127 || (r.status == -1 && r.signal == SIGSEGV))
                continue;
            EXPECT_NE(r.signal, SIGABRT) << "at " << limit << " bytes: " << r.err;
            if (r.status != 0) {
                EXPECT_EQ(r.err, "kova: out of memory\n") << "at " << limit << " bytes";
                EXPECT_EQ(r.status, 1);
                ++saidSo;
            }
        }
    }
    EXPECT_GT(saidSo, 0);
}

}  // namespace
