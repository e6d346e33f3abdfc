#include "precision/work_share.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The first exception any thread met; later ones add nothing.
class FirstFailure {
public:
    void keep(std::exception_ptr e)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!first_)
            first_ = std::move(e);
    }
    void rethrow()
    {
        if (first_)
            std::rethrow_exception(first_);
    }

private:
    std::mutex mutex_;
    std::exception_ptr first_;
};

}  // namespace

void shareWork(std::size_t count, unsigned threads, const std::function<void(std::size_t)> &work,
               const std::function<void(std::size_t)> &done)
{
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> finished{0};
    FirstFailure failure;
    std::size_t told = 0;  // the last count the calling thread passed to done
    auto run = [&](bool reports) {
        try {
            for (std::size_t i = next++; i < count; i = next++) {
                work(i);
                const std::size_t n = ++finished;
                if (reports && done && n > told) {
                    told = n;
                    done(n);
                }
            }
        } catch (...) {
            next = count;  // the other threads stop after their current item
            failure.keep(std::current_exception());
        }
    };
    std::vector<std::thread> helpers;
    try {
        helpers.reserve(threads);
        for (unsigned t = 1; t < threads && t < count; ++t)
            helpers.emplace_back(run, false);
    } catch (const std::system_error &) {
        // The threads already started, and this one, share the work.
    } catch (...) {
        next = count;
        failure.keep(std::current_exception());
    }
    run(true);
    for (std::thread &h : helpers)
        h.join();
    failure.rethrow();
    if (done && told < finished)
        done(finished);
}
