// The gui tests' seam for running out of memory: this test program's own operator new, which
// fails on request at a chosen allocation, so that a test can fail each allocation of an action
// in turn. Qt's containers allocate with malloc and are not counted.
#pragma once

namespace testing_support {

// While it lives, the allocation after `allowed` more succeed throws std::bad_alloc, and so does
// every one after it.
class FailingAllocations final
{
public:
    explicit FailingAllocations(long allowed);
    FailingAllocations(const FailingAllocations &) = delete;
    FailingAllocations &operator=(const FailingAllocations &) = delete;
    ~FailingAllocations();

    // Whether an allocation was refused; afterwards allocations succeed again.
    bool Stop();
};

} // namespace testing_support
