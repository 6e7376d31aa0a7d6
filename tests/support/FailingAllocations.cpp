// The replaced operator new and delete of the test programs, and the switch that makes new fail.
#include "FailingAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Allocations left before they fail; negative: none fails.
std::atomic<long> g_allocationsLeft{-1};
std::atomic<bool> g_refused{false};
std::atomic<std::size_t> g_countedFrom{0};

void *Allocate(std::size_t size)
{
    long left = size >= g_countedFrom ? g_allocationsLeft.load(std::memory_order_relaxed) : -1;
    while (left > 0 && !g_allocationsLeft.compare_exchange_weak(left, left - 1))
        ;
    if (left == 0) {
        g_refused = true;
        throw std::bad_alloc();
    }
    if (void *memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

} // namespace

void *operator new(std::size_t size)
{
    return Allocate(size);
}
void *operator new[](std::size_t size)
{
    return Allocate(size);
}
// The nothrow forms too: Qt allocates with some of them, and a library form would pair its
// allocation with our delete (AddressSanitizer's alloc-dealloc mismatch).
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    return operator new(size, std::nothrow);
}
void operator delete(void *memory, const std::nothrow_t &) noexcept
{
    std::free(memory);
}
void operator delete[](void *memory, const std::nothrow_t &) noexcept
{
    std::free(memory);
}
void operator delete(void *memory) noexcept
{
    std::free(memory);
}
void operator delete[](void *memory) noexcept
{
    std::free(memory);
}
void operator delete(void *memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void *memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace testing_support {

FailingAllocations::FailingAllocations(long allowed, std::size_t from)
{
    g_refused = false;
    g_countedFrom = from;
    g_allocationsLeft = allowed;
}

FailingAllocations::~FailingAllocations()
{
    Stop();
}

bool FailingAllocations::Stop()
{
    g_allocationsLeft = -1;
    g_countedFrom = 0;
    return g_refused.exchange(false);
}

} // namespace testing_support
