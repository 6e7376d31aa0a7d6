// The advances of a UTF-8 document's characters as wrapping adds them up. Past ASCII each is
// capped at its bytes at the widest printable ASCII advance, four bytes an entry, 256 code points
// to a page copied from the font's pages the first time one of them is asked for; a page not
// copied yet reads as kUnknown, far below zero, so that a sum over several characters shows that
// one was missing without a branch for each.
// Beside the pages, one flat table by two bytes, so that a word of text adds up with one lookup
// a byte and no decoding: a byte and the one after it give the advance of the character that
// byte begins (0 for a continuation byte). Two bytes decide an ASCII character, one of two bytes
// and one of three in a block of 64 whose advances are alike (as CJK ideographs are); for the
// others, a control character, a tab and an advance that does not fit two bytes, the entry is
// below zero. Lookups are safe from any thread, as the font's pages are.
#pragma once

#include "core/CodePointAdvances.h"
#include "core/LazyPages.h"

#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

namespace core {

class CappedAdvances
{
public:
    static constexpr std::int32_t kUnknown = -(std::int32_t{1} << 28);

    // ascii: the advance of every byte below 0x80 (the printable ones at least 1).
    CappedAdvances(std::shared_ptr<const CodePointAdvances> font,
                   const std::array<std::int32_t, 256> &ascii,
                   std::int64_t widestPrintable);
    CappedAdvances(const CappedAdvances &) = delete;
    CappedAdvances &operator=(const CappedAdvances &) = delete;
    // The capped advances of font with ascii: the same object for every caller while one holds
    // it, made anew for other ASCII advances.
    static std::shared_ptr<const CappedAdvances>
    Of(const std::shared_ptr<const CodePointAdvances> &font,
       const std::array<std::int32_t, 256> &ascii,
       std::int64_t widestPrintable);

    // The capped advance, or kUnknown while its page is not copied. Any value of codePoint
    // may be asked (one past U+10FFFF reads the last page).
    std::int32_t Known(char32_t codePoint) const
    {
        return (*m_pages.Find(CodePointAdvances::PageOf(codePoint)))[codePoint & (kPageSize - 1)];
    }
    // The capped advance, its page copied first when needed.
    std::int32_t At(char32_t codePoint) const
    {
        const std::int32_t known = Known(codePoint);
        return known != kUnknown ? known : Fill(codePoint)[codePoint & (kPageSize - 1)];
    }
    // The advance of the character that begins at p[0], by p[0] and p[1] (both readable), or
    // below zero when they do not decide it.
    std::int32_t ByTwoBytes(const unsigned char *p) const
    {
        std::uint16_t two = 0;
        std::memcpy(&two, p, sizeof two);
        return m_byTwoBytes[two & kTwoBytesIndex].load(std::memory_order_relaxed);
    }

    // Only a lead byte's entry depends on the byte after it, a continuation byte whose top two
    // bits are always 10: the table leaves them out. A quarter of the size, 32 KB, more of it
    // stays in the processor's nearest caches beside the text and the pages.
    static constexpr std::uint16_t kTwoBytesIndex
        = std::endian::native == std::endian::little ? 0x3FFF : 0xFF3F;

private:
    static constexpr std::size_t kPageSize = CodePointAdvances::kPageSize;
    static constexpr std::size_t kPages = CodePointAdvances::kPages;
    using Page = std::array<std::int32_t, kPageSize>;
    const Page &Fill(char32_t codePoint) const;
    // The entry of the two bytes first, second (in memory order).
    void SetTwoBytes(std::uint32_t first, std::uint32_t second, std::int32_t advance) const;

    std::shared_ptr<const CodePointAdvances> m_font;
    std::array<std::int32_t, 256> m_ascii;
    std::int64_t m_widestPrintable;
    Page m_unknown;
    LazyPages<Page, kPages> m_pages{&m_unknown};
    // Indexed by the two bytes as one number in the machine's order, masked by kTwoBytesIndex.
    std::unique_ptr<std::atomic<std::int16_t>[]> m_byTwoBytes;
};

} // namespace core
