// An allocator whose containers leave new elements of trivial types unwritten: a large block's
// room that is never written is never touched, so the kernel neither zeroes nor keeps its pages.
#pragma once

#include <memory>
#include <new>
#include <utility>

namespace core {

template<typename T>
struct UninitializedAllocator : std::allocator<T>
{
    using value_type = T;
    UninitializedAllocator() noexcept = default;
    template<typename U>
    UninitializedAllocator(const UninitializedAllocator<U> &) noexcept
    {}
    template<typename U>
    struct rebind
    {
        using other = UninitializedAllocator<U>;
    };
    template<typename U>
    void construct(U *p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void *>(p)) U;
    }
    template<typename U, typename... Args>
    void construct(U *p, Args &&...args)
    {
        ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }
};

template<typename T, typename U>
bool operator==(const UninitializedAllocator<T> &, const UninitializedAllocator<U> &) noexcept
{
    return true;
}

} // namespace core
