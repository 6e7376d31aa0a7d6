// The search and replace engine behind the Find, Replace and Count Occurrences dialogs. Positions
// are 1-based; SearchStart is the position at which the dialog searches next. Over an EditBuffer
// positions count its characters (code points in UTF-8) and the search and replacement texts are
// bytes in its encoding.
#pragma once

#include "core/EditBuffer.h"
#include "core/Focusable.h"
#include "core/MessageStyle.h"
#include "core/TextMatcher.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// A message for the caller to show in a message box.
struct SearchNotice
{
    std::string text;
    std::string title;
    int style = 0; // a MessageStyle
    friend bool operator==(const SearchNotice &, const SearchNotice &) = default;
};

SearchNotice NotFoundNotice();
SearchNotice FinishedNotice(std::int32_t count);

// The first occurrence at or after start (start below 1 counts as 1), compared exactly; 0 when
// there is none, when start lies past the end, and for an empty pattern. Positions count bytes.
std::int32_t FindPosition(std::int32_t start, std::string_view text, std::string_view pattern);
// The same search with the matcher's comparison, exact or ignoring case.
std::int32_t FindPosition(std::int32_t start, std::string_view text, const TextMatcher &matcher);

// Overlapping occurrences count: "aa" occurs 3 times in "aaaa". An empty search text occurs 0
// times.
std::int32_t
CountOccurrences(std::string_view searchText, std::string_view text, bool caseSensitive);
// The same in a text of the encoding (the one above: Windows-1252).
std::int32_t CountOccurrences(std::string_view searchText,
                              std::string_view text,
                              bool caseSensitive,
                              TextEncoding encoding);

// The operations act on the active document; nullptr (none) does nothing, gives no notice and
// keeps searchStart. Otherwise searchStart becomes hit + 1, or 1 with the not-found notice. A hit
// gives the focus to the box that shows the document, activeView (when there is one).
std::optional<SearchNotice> FindNext(EditBuffer *activeDocument,
                                     Focusable *activeView,
                                     std::string_view searchText,
                                     bool caseSensitive,
                                     std::int32_t &searchStart);
std::optional<SearchNotice> ReplaceNext(EditBuffer *activeDocument,
                                        Focusable *activeView,
                                        std::string_view searchText,
                                        std::string_view replacement,
                                        bool caseSensitive,
                                        std::int32_t &searchStart);

// Replaces occurrence after occurrence from searchStart on, each search resuming one character
// after the start of the replacement before, until none follows; then searchStart is 1 and the
// finished notice shows count. An occurrence that lies wholly inside the replacement just made is
// not replaced (the search resumes after that replacement), so a replacement that contains the
// search text cannot make the call endless: "a" by "ba" in "aaaa" gives "babababa". The whole
// call is one assignment of the selection, from the first replaced occurrence to the end of the
// last: one Change, one undo step, the caret after the last replacement.
std::optional<SearchNotice> ReplaceAll(EditBuffer *activeDocument,
                                       Focusable *activeView,
                                       std::string_view searchText,
                                       std::string_view replacement,
                                       bool caseSensitive,
                                       std::int32_t &searchStart,
                                       std::int32_t count);

} // namespace core
