// Fresh 2 MB pages are not always the cheaper. On a machine with free memory at hand one costs
// about 0.1 ms where 512 pages of 4 KB cost about 1.5 ms; in a virtual machine whose host takes
// back what the guest leaves free, each 2 MB page it has to hand back costs 3-9 ms, while 4 KB
// pages still cost their 1.5 ms. Which holds changes from minute to minute, and within one block:
// the pages the host still backs go first. So a large block measures 2 MB in 4 KB pages, and each
// thread that faults in a part of it goes on in 2 MB pages for as long as they come cheaper.
#include "documents/FreshPages.h"

#include "core/Parallel.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <sys/mman.h>
#include <unistd.h>

namespace documents {

namespace {

constexpr std::uintptr_t HugePage = std::uintptr_t{2} << 20;

double ThreadSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void FaultIn(std::uintptr_t from, std::uintptr_t to)
{
    ::madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE);
}

// What faulting in a byte of [begin, end) in 4 KB pages costs this thread, kernel time included,
// from 2 MB of it; negative where the block is too small to tell or the system refuses. The block's
// first bytes may be written already (a string's end mark), and then their page is there: the
// measure is taken at the second 2 MB boundary.
double SmallPageCost(std::uintptr_t begin, std::uintptr_t end)
{
    const std::uintptr_t measured = ((begin + HugePage - 1) & ~(HugePage - 1)) + HugePage;
    if (measured + 2 * HugePage > end
        || ::madvise(reinterpret_cast<void *>(measured), HugePage, MADV_NOHUGEPAGE) != 0)
        return -1;
    const double before = ThreadSeconds();
    FaultIn(measured, measured + HugePage);
    return (ThreadSeconds() - before) / static_cast<double>(HugePage);
}

// Faults in [from, to) 2 MB at a time in the block's own pages while a byte of them costs no more
// than smallCost; from the first that does on, the rest is advised 4 KB pages and faulted in so.
// The advice splits the block's mapping, and waits for the other threads' calls: each is of one
// 2 MB step, so the wait is short.
void FaultInCheaper(std::uintptr_t from, std::uintptr_t to, double smallCost)
{
    for (std::uintptr_t at = from; at < to;) {
        const std::uintptr_t next = std::min(((at + HugePage) & ~(HugePage - 1)), to);
        const double before = ThreadSeconds();
        FaultIn(at, next);
        at = next;
        if (ThreadSeconds() - before > smallCost * static_cast<double>(HugePage) && at < to) {
            ::madvise(reinterpret_cast<void *>(at), to - at, MADV_NOHUGEPAGE);
            FaultIn(at, to);
            return;
        }
    }
}

} // namespace

void FaultInSideBySide(char *data, std::size_t size, std::size_t parts)
{
    if (parts < 2)
        return;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(page - 1);
    if (begin >= end)
        return;
    const double smallCost = SmallPageCost(begin, end);
    const std::uintptr_t length = end - begin;
    core::RunParts(parts, [&](std::size_t k) {
        const std::uintptr_t from = (begin + length * k / parts) & ~(page - 1);
        const std::uintptr_t to
            = k + 1 == parts ? end : (begin + length * (k + 1) / parts) & ~(page - 1);
        if (from >= to)
            return;
        if (smallCost < 0)
            FaultIn(from, to);
        else
            FaultInCheaper(from, to, smallCost);
    });
}

} // namespace documents
