// Work on numbered items shared among threads, with the failure of any one
// of them (out of memory above all) brought back to the calling thread.
#ifndef KOVA_WORK_SHARE_H
#define KOVA_WORK_SHARE_H

#include <cstddef>
#include <functional>

// Calls work(i) once for every i in 0 .. count - 1, on the calling thread
// and up to threads - 1 more (fewer if the system cannot start them). Items
// are handed out one at a time. `done` (if set) is called on the calling
// thread with the number of items finished so far.
//
// If a call of work throws, no further item is begun, every thread is
// joined, and the first exception is thrown again on the calling thread:
// an exception can never end the program through std::terminate.
void shareWork(std::size_t count, unsigned threads, const std::function<void(std::size_t)> &work,
               const std::function<void(std::size_t)> &done = nullptr);

#endif
