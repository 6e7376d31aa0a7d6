// One lock for the measuring: a page is measured once even when several threads meet it at once,
// and published only when complete.
#include "core/CodePointAdvances.h"

#include "core/UnicodeText.h"

namespace core {

const CodePointAdvances::Page &CodePointAdvances::Fill(std::size_t index) const
{
    const std::lock_guard lock(m_filling);
    if (const Page *page = m_pages[index].load(std::memory_order_acquire))
        return *page;
    auto page = std::make_unique<Page>();
    const auto first = static_cast<char32_t>(index * kPageSize);
    Measure(first, *page);
    for (std::size_t i = 0; i < kPageSize; ++i) {
        if (CharacterColumns(first + static_cast<char32_t>(i)) == 2)
            (*page)[i].flags |= kWide;
    }
    m_filled.reserve(m_filled.size() + 1);
    const Page *published = page.get();
    m_filled.push_back(std::move(page));
    m_pages[index].store(published, std::memory_order_release);
    return *published;
}

} // namespace core
