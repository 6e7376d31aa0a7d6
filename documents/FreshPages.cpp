// Fresh 2 MB pages are not always the cheaper. On a machine with free memory at hand one costs
// about 0.1 ms where 512 pages of 4 KB cost about 1.5 ms; in a virtual machine whose host takes
// back what the guest leaves free, each 2 MB page it has to hand back costs 3-9 ms, while 4 KB
// pages still cost their 1.5 ms. Which holds changes from minute to minute, and within one block:
// the few pages the host still backs go first. So a large block measures 2 MB in 4 KB pages and
// then a few 2 MB pages one after another, and the threads that fault in the rest go on in 2 MB
// pages only for as long as they come cheaper.
#include "documents/FreshPages.h"

#include "core/Parallel.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <sys/mman.h>
#include <unistd.h>

namespace documents {

namespace {

constexpr std::uintptr_t HugePage = std::uintptr_t{2} << 20;
// The 2 MB pages tried on one thread before the others start: more than the host usually still
// backs when it backs few.
constexpr std::uintptr_t ProbedPages = 4;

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

// What faulting [from, to) in costs this thread, kernel time included.
double FaultInCost(std::uintptr_t from, std::uintptr_t to)
{
    const double before = ThreadSeconds();
    FaultIn(from, to);
    return ThreadSeconds() - before;
}

void AdviseSmallPages(std::uintptr_t from, std::uintptr_t to)
{
    if (from < to)
        ::madvise(reinterpret_cast<void *>(from), to - from, MADV_NOHUGEPAGE);
}

// How the block's pages are faulted in from where its probe ended.
struct Probe
{
    std::uintptr_t rest = 0;
    double smallCost = -1; // 2 MB in 4 KB pages; negative when not measured
    bool small = false;    // the rest is advised 4 KB pages
};

// Measures 2 MB in 4 KB pages, and then up to ProbedPages 2 MB in the block's own pages while
// those come cheaper; at the first that does not, the rest of the block is advised 4 KB pages.
// The block's first bytes may be written already (a string's end mark), and then their page is
// there: the measure is taken at the second 2 MB boundary, and what lies before is faulted in.
Probe ProbePages(std::uintptr_t begin, std::uintptr_t end)
{
    const std::uintptr_t measured = ((begin + HugePage - 1) & ~(HugePage - 1)) + HugePage;
    Probe probe{begin};
    if (measured + (ProbedPages + 1) * HugePage > end
        || ::madvise(reinterpret_cast<void *>(measured), HugePage, MADV_NOHUGEPAGE) != 0)
        return probe;
    FaultIn(begin, measured);
    probe.smallCost = FaultInCost(measured, measured + HugePage);
    for (probe.rest = measured + HugePage; probe.rest < measured + (ProbedPages + 1) * HugePage;) {
        probe.rest += HugePage;
        if (FaultInCost(probe.rest - HugePage, probe.rest) > probe.smallCost) {
            AdviseSmallPages(probe.rest, end);
            probe.small = true;
            break;
        }
    }
    return probe;
}

// Faults in [from, to) 2 MB at a time in the block's own pages while they come no dearer than
// smallCost and no other thread has found them dearer; then the rest in 4 KB pages. The advice
// splits the block's mapping and waits for the other threads' calls: each is of one 2 MB step,
// so the wait is short.
void FaultInCheaper(std::uintptr_t from,
                    std::uintptr_t to,
                    double smallCost,
                    std::atomic<bool> &dearer)
{
    for (std::uintptr_t at = from; at < to;) {
        if (dearer.load(std::memory_order_relaxed)) {
            AdviseSmallPages(at, to);
            FaultIn(at, to);
            return;
        }
        const std::uintptr_t next = std::min((at + HugePage) & ~(HugePage - 1), to);
        if (FaultInCost(at, next) > smallCost * static_cast<double>(next - at) / HugePage)
            dearer.store(true, std::memory_order_relaxed);
        at = next;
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
    const Probe probe = ProbePages(begin, end);
    const std::uintptr_t length = end - probe.rest;
    std::atomic<bool> dearer = false;
    core::RunParts(parts, [&](std::size_t k) {
        const std::uintptr_t from = (probe.rest + length * k / parts) & ~(page - 1);
        const std::uintptr_t to
            = k + 1 == parts ? end : (probe.rest + length * (k + 1) / parts) & ~(page - 1);
        if (from >= to)
            return;
        if (probe.smallCost < 0 || probe.small)
            FaultIn(from, to);
        else
            FaultInCheaper(from, to, probe.smallCost, dearer);
    });
}

} // namespace documents
