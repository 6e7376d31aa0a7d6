// The advance of every Unicode code point in one font, for wrapping and drawing UTF-8 text: 256
// code points to a page, each page measured the first time a character of it is asked for, then
// kept for as long as the font is in use. The view measures (it has the fonts); a lookup costs
// one load and an index, from any thread, since the threads that re-wrap a document ask too.
#pragma once

#include "core/LazyPages.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

namespace core {

class CappedAdvances;

class CodePointAdvances
{
public:
    // What the view found out about one character.
    struct Entry
    {
        std::int32_t advance = 0; // 1/64 px
        std::uint32_t glyph = 0;  // in font; 0: drawn as a box, or by Qt (Shaped)
        std::uint16_t font = 0;   // the view's font, or one of its fallbacks
        std::uint8_t flags = 0;
    };
    // East Asian wide or full-width: a line may break before and after it (set here, from
    // Unicode's data).
    static constexpr std::uint8_t kWide = 1;
    // The view's own flags: the character needs Qt's shaping (a mark, right-to-left, a complex
    // script); it shows as a box with its code.
    static constexpr std::uint8_t kShaped = 2;
    static constexpr std::uint8_t kShowsCode = 4;

    // Pages of 64: a script drawn from a fallback font (CJK, emoji) is measured by the few
    // stretches a text uses, not by hundreds of characters around each (its shaping is most of
    // the cost of opening a text in such a script).
    static constexpr unsigned kPageBits = 6;
    static constexpr std::size_t kPageSize = std::size_t{1} << kPageBits;
    using Page = std::array<Entry, kPageSize>;
    static constexpr std::size_t PageOf(char32_t codePoint)
    {
        return std::min<std::size_t>(codePoint >> kPageBits, kPages - 1);
    }

    CodePointAdvances() = default;
    CodePointAdvances(const CodePointAdvances &) = delete;
    CodePointAdvances &operator=(const CodePointAdvances &) = delete;
    virtual ~CodePointAdvances() = default;

    const Entry &At(char32_t codePoint) const
    {
        const std::size_t index = PageOf(codePoint);
        const Page *page = m_pages.Find(index);
        return (page ? *page : Fill(index))[codePoint & (kPageSize - 1)];
    }

protected:
    // Fills every entry of the page of code points first .. first + kPageSize - 1 but kWide.
    virtual void Measure(char32_t first, Page &page) const = 0;

public:
    static constexpr std::size_t kPages = 0x110000 / kPageSize;

private:
    const Page &Fill(std::size_t index) const;

    LazyPages<Page, kPages> m_pages;

    // The capped advances last made of this font, which every layout with the same ASCII
    // advances shares (each is a few hundred KB: thousands of windows would hold as many).
    friend class CappedAdvances;
    mutable std::mutex m_cappedMaking;
    mutable std::weak_ptr<const CappedAdvances> m_capped;
};

} // namespace core
