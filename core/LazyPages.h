// A table of pages that are filled the first time one is asked for, from any thread: one lock
// for the filling, so a page is filled once even when several threads meet it at once, and
// published only when complete; until then its slot holds the missing page given.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace core {

template<typename Page, std::size_t kCount>
class LazyPages
{
public:
    explicit LazyPages(const Page *missing = nullptr)
        : m_missing(missing)
    {
        for (auto &page : m_pages)
            page.store(missing, std::memory_order_relaxed);
    }
    LazyPages(const LazyPages &) = delete;
    LazyPages &operator=(const LazyPages &) = delete;

    // The page, or the missing one while it is not filled (index < kCount).
    const Page *Find(std::size_t index) const
    {
        return m_pages[index].load(std::memory_order_acquire);
    }
    // The page, filled first by fill(Page &) when needed (under the lock).
    template<typename Fill>
    const Page &Get(std::size_t index, Fill &&fill) const
    {
        const std::lock_guard lock(m_filling);
        if (const Page *page = Find(index); page != m_missing)
            return *page;
        auto page = std::make_unique<Page>();
        fill(*page);
        m_filled.reserve(m_filled.size() + 1);
        const Page *published = page.get();
        m_filled.push_back(std::move(page));
        m_pages[index].store(published, std::memory_order_release);
        return *published;
    }

private:
    const Page *m_missing;
    mutable std::array<std::atomic<const Page *>, kCount> m_pages;
    mutable std::mutex m_filling;
    mutable std::vector<std::unique_ptr<const Page>> m_filled;
};

} // namespace core
