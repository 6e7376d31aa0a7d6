// Fresh 2 MB pages are not always the cheaper. On a machine with free memory at hand one costs
// about 0.2 ms where 512 pages of 4 KB cost about 1 ms; in a virtual machine whose host takes back
// what the guest leaves free, each 2 MB page it has to hand back costs 5-9 ms, while 4 KB pages
// still cost their millisecond. Which holds changes from minute to minute, so a large block tries
// both on its first megabytes and takes the cheaper for the rest.
#include "documents/FreshPages.h"

#include "core/Parallel.h"

#include <cstdint>
#include <ctime>
#include <sys/mman.h>
#include <unistd.h>

namespace documents {

namespace {

constexpr std::uintptr_t HugePage = std::uintptr_t{2} << 20;
constexpr std::uintptr_t ProbeStep = std::uintptr_t{4} << 20;
constexpr std::uintptr_t ProbedBytes = std::uintptr_t{32} << 20;

// What faulting [from, from + size) in costs this thread, kernel time included.
double FaultInCost(std::uintptr_t from, std::size_t size)
{
    timespec before{};
    timespec after{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
    ::madvise(reinterpret_cast<void *>(from), size, MADV_POPULATE_WRITE);
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
    return static_cast<double>(after.tv_sec - before.tv_sec)
           + static_cast<double>(after.tv_nsec - before.tv_nsec) / 1e9;
}

// Faults in the start of [begin, end), page aligned: up to a 2 MB boundary, 2 MB in 4 KB pages
// for a measure, then 4 MB at a time in the block's own pages (2 MB where advised) for as long as
// they come cheaper, up to ProbedBytes. At the first that does not, the rest of the block is
// advised 4 KB pages. The first few 2 MB pages come cheap even where the rest do not (those the
// host still backs go first), hence more than one look. Each advice splits the block's mapping, so
// all of it is given before the threads fault the rest in. Returns where the rest begins.
std::uintptr_t ChoosePageSize(std::uintptr_t begin, std::uintptr_t end)
{
    const std::uintptr_t measured = (begin + HugePage - 1) & ~(HugePage - 1);
    std::uintptr_t at = measured + HugePage;
    if (at + ProbedBytes > end
        || ::madvise(reinterpret_cast<void *>(measured), HugePage, MADV_NOHUGEPAGE) != 0)
        return begin;
    if (measured > begin)
        ::madvise(reinterpret_cast<void *>(begin), measured - begin, MADV_POPULATE_WRITE);
    const double smallCost = FaultInCost(measured, HugePage) * (ProbeStep / HugePage);
    for (; at < measured + HugePage + ProbedBytes; at += ProbeStep) {
        if (FaultInCost(at, ProbeStep) > smallCost) {
            at += ProbeStep;
            ::madvise(reinterpret_cast<void *>(at), end - at, MADV_NOHUGEPAGE);
            return at;
        }
    }
    return at;
}

} // namespace

void FaultInSideBySide(char *data, std::size_t size, std::size_t parts)
{
    if (parts < 2)
        return;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(page - 1);
    const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    if (start >= end)
        return;
    const std::uintptr_t begin = ChoosePageSize(start, end);
    size = end - begin;
    core::RunParts(parts, [&](std::size_t k) {
        const std::uintptr_t from = (begin + size * k / parts + page - 1) & ~(page - 1);
        const std::uintptr_t to
            = k + 1 == parts ? end : (begin + size * (k + 1) / parts + page - 1) & ~(page - 1);
        if (from < to)
            ::madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE);
    });
}

} // namespace documents
