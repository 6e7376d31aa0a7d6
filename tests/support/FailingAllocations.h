// The tests' seam for running out of memory: the test program's own operator new, which
// fails on request at a chosen allocation, so that a test can fail each allocation of an action
// in turn. Qt's containers allocate with malloc and are not counted.
#pragma once

#include <cstddef>

namespace testing_support {

// While it lives, the allocation after `allowed` more succeed throws std::bad_alloc, and so does
// every one after it. Only allocations of at least `from` bytes count and fail: the blocks that
// grow with a text, not the small ones of Qt's event delivery.
class FailingAllocations final
{
public:
    explicit FailingAllocations(long allowed, std::size_t from = 0);
    FailingAllocations(const FailingAllocations &) = delete;
    FailingAllocations &operator=(const FailingAllocations &) = delete;
    ~FailingAllocations();

    // Whether an allocation was refused; afterwards allocations succeed again.
    bool Stop();
};

} // namespace testing_support
