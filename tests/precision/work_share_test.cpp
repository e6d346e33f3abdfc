// Work shared among threads: every item once, and a failure on any thread
// (out of memory above all) brought back to the caller instead of ending
// the program through std::terminate.
#include "precision/work_share.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace {

TEST(WorkShare, EveryItemOnce)
{
    for (const unsigned threads : {1u, 2u, 8u}) {
        std::vector<std::atomic<int>> calls(100);
        std::size_t lastDone = 0;
        shareWork(
            calls.size(), threads, [&](std::size_t i) { ++calls[i]; },
            [&](std::size_t n) { lastDone = n; });
        for (const std::atomic<int> &c : calls)
            EXPECT_EQ(c, 1);
        EXPECT_EQ(lastDone, calls.size());
    }
}

TEST(WorkShare, OutOfMemoryOnAnyThreadReachesTheCaller)
{
    const std::thread::id caller = std::this_thread::get_id();
    for (const bool onWorker : {true, false}) {
        SCOPED_TRACE(onWorker ? "a worker thread" : "the calling thread");
        std::atomic<int> begun{0};
        const auto work = [&](std::size_t) {
            ++begun;
            const bool here = (std::this_thread::get_id() == caller) != onWorker;
            if (here)
                throw std::bad_alloc();
            // Slow enough that the other threads take items too.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        };
        EXPECT_THROW(shareWork(1000, 4, work), std::bad_alloc);
        // No item is begun once the failure is known.
        EXPECT_LT(begun, 1000);
    }
}

// When the system starts no more threads, the calling thread does all the
// work. A default stack larger than any address space makes every start
// fail, as a process at its thread limit sees it.
TEST(WorkShare, WithoutThreadsTheCallerDoesAllTheWork)
{
    pthread_attr_t before, huge;
    ASSERT_EQ(pthread_getattr_default_np(&before), 0);
    pthread_attr_init(&huge);
    ASSERT_EQ(pthread_attr_setstacksize(&huge, std::size_t{1} << 62), 0);
    ASSERT_EQ(pthread_setattr_default_np(&huge), 0);
    bool started = true;
    try {
        std::thread([] {}).join();
    } catch (const std::system_error &) {
        started = false;
    }
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<int> calls(50);
    bool elsewhere = false;
    if (!started)
        shareWork(calls.size(), 4, [&](std::size_t i) {
            ++calls[i];
            elsewhere = elsewhere || std::this_thread::get_id() != caller;
        });
    pthread_setattr_default_np(&before);
    pthread_attr_destroy(&huge);
    pthread_attr_destroy(&before);
    if (started)
        GTEST_SKIP() << "threads start even with that stack here";
    for (const int c : calls)
        EXPECT_EQ(c, 1);
    EXPECT_FALSE(elsewhere);
}

}  // namespace
