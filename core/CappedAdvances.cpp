// A page is published only when complete (LazyPages), so a reader sees either kUnknown or the
// final advances. The table by two bytes is written under the same lock, an entry at a time; a
// reader that finds one not written yet asks the pages.
#include "core/CappedAdvances.h"

#include <algorithm>
#include <bit>

namespace core {

namespace {

constexpr std::int16_t kUndecided = -0x8000;
constexpr std::size_t kByteValues = 256;

std::int16_t TwoBytesEntry(std::int64_t advance)
{
    return advance >= 0 && advance <= 0x7FFF ? static_cast<std::int16_t>(advance) : kUndecided;
}

} // namespace

CappedAdvances::CappedAdvances(std::shared_ptr<const CodePointAdvances> font,
                               const std::array<std::int32_t, 256> &ascii,
                               std::int64_t widestPrintable)
    : m_font(std::move(font))
    , m_ascii(ascii)
    , m_widestPrintable(widestPrintable)
    , m_byTwoBytes(new std::atomic<std::int16_t>[std::size_t{kTwoBytesIndex} + 1])
{
    m_unknown.fill(kUnknown);
    for (std::uint32_t first = 0; first < kByteValues; ++first) {
        std::int16_t entry = kUndecided; // a lead byte, until its page is copied
        if (first >= 0x20 && first < 0x7F)
            entry = TwoBytesEntry(ascii[first]);
        else if (first >= 0x80 && first < 0xC0)
            entry = 0; // it continues a character
        for (std::uint32_t second = 0; second < kByteValues; ++second)
            SetTwoBytes(first, second, entry);
    }
}

std::shared_ptr<const CappedAdvances>
CappedAdvances::Of(const std::shared_ptr<const CodePointAdvances> &font,
                   const std::array<std::int32_t, 256> &ascii,
                   std::int64_t widestPrintable)
{
    const std::lock_guard lock(font->m_cappedMaking);
    std::shared_ptr<const CappedAdvances> capped = font->m_capped.lock();
    if (!capped || capped->m_ascii != ascii || capped->m_widestPrintable != widestPrintable) {
        capped = std::make_shared<const CappedAdvances>(font, ascii, widestPrintable);
        font->m_capped = capped;
    }
    return capped;
}

void CappedAdvances::SetTwoBytes(std::uint32_t first,
                                 std::uint32_t second,
                                 std::int32_t advance) const
{
    const std::uint32_t index
        = (std::endian::native == std::endian::little ? first | second << 8 : first << 8 | second)
          & kTwoBytesIndex;
    m_byTwoBytes[index].store(TwoBytesEntry(advance), std::memory_order_relaxed);
}

const CappedAdvances::Page &CappedAdvances::Fill(char32_t codePoint) const
{
    const std::size_t index = CodePointAdvances::PageOf(codePoint);
    return m_pages.Get(index, [this, index](Page &page) {
        const auto first = static_cast<std::uint32_t>(index * kPageSize);
        for (std::size_t i = 0; i < kPageSize; ++i) {
            const auto c = static_cast<char32_t>(first + i);
            // The length of the code point's UTF-8.
            const std::int64_t bytes = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
            page[i] = static_cast<std::int32_t>(
                std::min<std::int64_t>(m_font->At(c).advance, bytes * m_widestPrintable));
        }
        // Two bytes decide a character of two, and one of three when its block of 64 is alike.
        for (std::size_t i = first < 0x80 ? 0x80 : 0; i < kPageSize && first < 0x800; ++i) {
            const auto c = static_cast<std::uint32_t>(first + i);
            SetTwoBytes(0xC0 | c >> 6, 0x80 | (c & 0x3F), page[i]);
        }
        constexpr std::size_t kBlock = 64; // the code points of one lead and second byte
        static_assert(kPageSize % kBlock == 0);
        for (std::size_t block = 0; block < kPageSize && first >= 0x800 && first < 0x10000;
             block += kBlock) {
            const auto begin = page.begin() + static_cast<std::ptrdiff_t>(block);
            const auto c = static_cast<std::uint32_t>(first + block);
            if (std::all_of(begin, begin + kBlock, [begin](std::int32_t a) { return a == *begin; }))
                SetTwoBytes(0xE0 | c >> 12, 0x80 | ((c >> 6) & 0x3F), *begin);
        }
    });
}

} // namespace core
