// Work split over threads for the few jobs that read a whole large document: finding its line
// starts and wrapping it. Below a few megabytes a thread costs more than it saves, and every
// thread touches fresh memory, which the kernel hands out one page fault at a time: a few
// threads are better than many.
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace core {

// The threads a job may take at most. Asked only for large jobs: the count is read from the
// system's files at each call, which costs more than wrapping a small document.
inline std::size_t MostParts()
{
    constexpr std::size_t kMostParts = 4;
    return std::min<std::size_t>(kMostParts,
                                 std::max<std::size_t>(1, std::thread::hardware_concurrency()));
}

// Below this, a job over bytes takes one part.
constexpr std::size_t kBytesPerPart = 8 * 1024 * 1024;

inline bool IsLargeJob(std::size_t bytes)
{
    return bytes >= 2 * kBytesPerPart;
}

// How many parts a job over bytes should be cut into: 1 below two parts' worth, at most most.
inline std::size_t PartsFor(std::size_t bytes, std::size_t most)
{
    return IsLargeJob(bytes) ? std::clamp<std::size_t>(bytes / kBytesPerPart, 1, most) : 1;
}

// The same with MostParts, asked only when the job is large.
inline std::size_t PartsFor(std::size_t bytes)
{
    return IsLargeJob(bytes) ? PartsFor(bytes, MostParts()) : 1;
}

// The parts of a pass that reads every byte of a large text once (its line starts, its code
// points): twice the threads of other jobs, as far as the processors go. Its threads write little
// and so meet few fresh pages: 1 GB takes 60-70 ms in eight parts, 110-125 ms in four. The thread
// count is read from the system's files: only a large text asks it.
inline std::size_t ScanParts(std::size_t bytes)
{
    if (!IsLargeJob(bytes))
        return 1;
    const std::size_t most = std::max<std::size_t>(
        MostParts(), std::min<std::size_t>(2 * MostParts(), std::thread::hardware_concurrency()));
    return PartsFor(bytes, most);
}

// Runs work(k) for every k below parts, the last on the calling thread; an exception of any part
// passes on once all have ended.
template<typename Work>
void RunParts(std::size_t parts, const Work &work)
{
    std::vector<std::exception_ptr> failures(parts);
    {
        std::vector<std::jthread> threads;
        threads.reserve(parts);
        for (std::size_t k = 0; k < parts; ++k) {
            const auto run = [&, k] {
                try {
                    work(k);
                } catch (...) {
                    failures[k] = std::current_exception();
                }
            };
            if (k + 1 == parts) {
                run();
                continue;
            }
            // Where no thread can be had (the address space or the task limit is reached), the
            // part runs here: the parts are independent, only slower together.
            try {
                threads.emplace_back(run);
            } catch (const std::system_error &) {
                run();
            }
        }
    }
    for (const std::exception_ptr &failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

} // namespace core
