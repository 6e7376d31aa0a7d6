// Find, count and replace over an EditBuffer, with SearchStart carried by the caller.
#include "core/Search.h"

#include "core/ReplaceSweep.h"
#include "core/TextMatcher.h"

#include <limits>

namespace core {

namespace {

// Turns 1-based character positions into byte searches, and the hits back into selections of the
// document. FindNext and ReplaceNext share StepToNext, which selects one hit, replaces it if asked
// to, and moves searchStart on for the next call. ReplaceAll has SweepReplace work out the new
// stretch of text first and then assigns it in one go. A position of 0 means no hit, and
// kMaxPosition is the bound that the checks on 32-bit positions and counts use.
constexpr std::int32_t kMaxPosition = std::numeric_limits<std::int32_t>::max();

// 0-based index at which a search from the 1-based start begins.
std::size_t IndexOf(std::int32_t start)
{
    // The test comes before the cast: a negative start cast to the unsigned type would become a
    // huge index. Starts 0 and 1 both give 0, start 5 gives 4.
    return start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
}

// FindPosition in characters of the buffer's encoding: the search runs over its bytes.
std::int32_t
FindCharacterPosition(EditBuffer &buffer, std::int32_t start, const TextMatcher &matcher)
{
    const std::string_view text = buffer.TextView();
    // The matcher works in bytes, so the character index becomes a byte offset here and the hit is
    // turned back below. In a UTF-8 text of one two-byte character followed by "a", start 2 is
    // index 1 and byte 2; a hit there is character 1 and is returned as 2.
    const std::size_t hit = matcher.Find(text, buffer.ByteOffset(IndexOf(start)));
    if (hit == std::string_view::npos)
        return 0;
    const std::size_t character = buffer.CharacterPosition(hit);
    // The result is character + 1, so kMaxPosition - 1 is the last index whose position still
    // fits.
    if (character >= static_cast<std::size_t>(kMaxPosition))
        return 0;
    return static_cast<std::int32_t>(character + 1);
}

// FindNext, and ReplaceNext when replacement is given: select the next occurrence, replace it,
// focus the document; or the not-found notice and a fresh start.
std::optional<SearchNotice> StepToNext(EditBuffer *activeDocument,
                                       Focusable *activeView,
                                       std::string_view searchText,
                                       const std::string_view *replacement,
                                       bool caseSensitive,
                                       std::int32_t &searchStart)
{
    if (activeDocument == nullptr)
        return std::nullopt;
    const TextMatcher matcher(searchText, caseSensitive, activeDocument->Encoding());
    const std::int32_t position = FindCharacterPosition(*activeDocument, searchStart, matcher);
    // A hit at the last position that SearchStart can hold counts as none: the SearchStart
    // after it would not fit.
    if (position == 0 || position == kMaxPosition) {
        searchStart = 1;
        return NotFoundNotice();
    }
    // The length counts from the start of the selection, so the start has to be set first. Both
    // are in characters, the start 0-based.
    activeDocument->SetSelStart(static_cast<std::size_t>(position) - 1);
    activeDocument->SetSelLength(matcher.Characters());
    if (replacement != nullptr)
        activeDocument->SetSelText(std::string(*replacement));
    if (activeView != nullptr)
        activeView->SetFocus();
    // One character past the start of the hit, not past its end, so overlapping hits are found.
    // After a replacement the next search looks into the new text: with "a" replaced by "ba" at 1,
    // it resumes at 2 and hits the new "a". The test against kMaxPosition above keeps this sum
    // from overflowing.
    searchStart = position + 1;
    return std::nullopt;
}

} // namespace

SearchNotice NotFoundNotice()
{
    return {"No more instances found. The cursor will return to the beginning.",
            "Not Found",
            ExclamationOk};
}

SearchNotice FinishedNotice(std::int32_t count)
{
    return {"All (" + std::to_string(count) + ") instances replaced.", "Finished", InformationOk};
}

std::int32_t FindPosition(std::int32_t start, std::string_view text, std::string_view pattern)
{
    return FindPosition(start, text, TextMatcher(pattern, true));
}

std::int32_t FindPosition(std::int32_t start, std::string_view text, const TextMatcher &matcher)
{
    const std::size_t hit = matcher.Find(text, IndexOf(start));
    // A hit whose 1-based position would not fit in 32 bits is reported as 0, like no hit.
    if (hit == std::string_view::npos || hit >= static_cast<std::size_t>(kMaxPosition))
        return 0;
    return static_cast<std::int32_t>(hit + 1);
}

std::int32_t
CountOccurrences(std::string_view searchText, std::string_view text, bool caseSensitive)
{
    return CountOccurrences(searchText, text, caseSensitive, TextEncoding::Windows1252);
}

std::int32_t CountOccurrences(std::string_view searchText,
                              std::string_view text,
                              bool caseSensitive,
                              TextEncoding encoding)
{
    const TextMatcher matcher(searchText, caseSensitive, encoding);
    std::int32_t count = 0;
    // Moving on by the bytes of one character, not by the whole match, lets overlapping hits count
    // and resumes at the next character. For "aa" in "aaaa" the hits are 0, 1 and 2, and the
    // search from 3 ends the loop. The count stops at kMaxPosition instead of overflowing.
    for (std::size_t hit = matcher.Find(text, 0);
         hit != std::string_view::npos && count < kMaxPosition;
         hit = matcher.Find(text, hit + matcher.CharacterBytes(text, hit)))
        ++count;
    return count;
}

std::optional<SearchNotice> FindNext(EditBuffer *activeDocument,
                                     Focusable *activeView,
                                     std::string_view searchText,
                                     bool caseSensitive,
                                     std::int32_t &searchStart)
{
    return StepToNext(activeDocument, activeView, searchText, nullptr, caseSensitive, searchStart);
}

std::optional<SearchNotice> ReplaceNext(EditBuffer *activeDocument,
                                        Focusable *activeView,
                                        std::string_view searchText,
                                        std::string_view replacement,
                                        bool caseSensitive,
                                        std::int32_t &searchStart)
{
    // The address of a parameter is never null, so StepToNext replaces even when the replacement
    // is empty, which deletes the hit.
    return StepToNext(
        activeDocument, activeView, searchText, &replacement, caseSensitive, searchStart);
}

std::optional<SearchNotice> ReplaceAll(EditBuffer *activeDocument,
                                       Focusable *activeView,
                                       std::string_view searchText,
                                       std::string_view replacement,
                                       bool caseSensitive,
                                       std::int32_t &searchStart,
                                       std::int32_t count)
{
    if (activeDocument == nullptr)
        return std::nullopt;
    const TextMatcher matcher(searchText, caseSensitive, activeDocument->Encoding());
    const std::optional<SweepResult> sweep
        = SweepReplace(activeDocument->TextView(),
                       matcher,
                       replacement,
                       activeDocument->ByteOffset(IndexOf(searchStart)));
    if (sweep) {
        // The sweep's first and end are byte offsets in the old text, so both must be converted
        // before SetSelText changes it. With one byte per character, first 4 and end 9 select 5
        // characters from index 4.
        const std::size_t first = activeDocument->CharacterPosition(sweep->first);
        activeDocument->SetSelStart(first);
        activeDocument->SetSelLength(activeDocument->CharacterPosition(sweep->end) - first);
        activeDocument->SetSelText(sweep->span);
        if (activeView != nullptr)
            activeView->SetFocus();
    }
    searchStart = 1;
    // The count is the caller's and is shown as given, even when there was no sweep and the
    // document stayed as it was.
    return FinishedNotice(count);
}

} // namespace core
