// Character-level transforms over Windows-1252 text, and over UTF-8 by code points.
#include "core/Transforms.h"

#include "core/CaseMapping.h"
#include "core/UnicodeCase.h"
#include "core/Utf8.h"

#include <algorithm>

namespace core {

namespace {

// One pass that drops the characters from..to: the same result as one removal pass per
// character.
std::string RemoveRange(std::string_view text, char from, char to)
{
    std::string out;
    out.reserve(text.size());
    // Bytes from 0x80 up fall outside these ASCII ranges whether char is signed or not, so
    // multi-byte UTF-8 sequences stay whole.
    std::copy_if(text.begin(), text.end(), std::back_inserter(out), [from, to](char c) {
        return c < from || c > to;
    });
    return out;
}

} // namespace

std::string
ReplaceCharacter(std::string_view text, std::string_view target, std::string_view replacement)
{
    // The size is in bytes, so a UTF-8 target such as "é", which takes two, also leaves the text
    // unchanged.
    if (target.size() != 1)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Only the original text is scanned, so a replacement that contains the target is not
        // replaced again.
        if (c == target[0])
            out.append(replacement);
        else
            out.push_back(c);
    }
    return out;
}

std::string RemoveLetters(std::string_view text)
{
    // Two passes are needed because "[" to "`" lie between Z and a; one range from A to z would
    // remove them too.
    std::string out = RemoveRange(text, 'A', 'Z');
    return RemoveRange(out, 'a', 'z');
}

std::string RemoveNumbers(std::string_view text)
{
    return RemoveRange(text, '0', '9');
}

std::string ReverseText(std::string_view text)
{
    return std::string(text.rbegin(), text.rend());
}

std::string ReverseTextOf(std::string_view text, TextEncoding encoding)
{
    if (encoding != TextEncoding::Utf8)
        return ReverseText(text);
    std::string out(text.size(), '\0');
    // The output is filled from its end while the text is read from its start. For "aé", three
    // bytes, "a" goes to offset 2 and the two bytes of "é" to offset 0, in their own order.
    std::size_t written = text.size();
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = DecodeUtf8(text, i).length;
        written -= length;
        text.copy(out.data() + written, length, i);
        i += length;
    }
    return out;
}

std::string UpperCaseOf(std::string_view text, TextEncoding encoding)
{
    return encoding == TextEncoding::Utf8 ? ToUpperCaseUtf8(text) : ToUpperCase(text);
}

std::string LowerCaseOf(std::string_view text, TextEncoding encoding)
{
    return encoding == TextEncoding::Utf8 ? ToLowerCaseUtf8(text) : ToLowerCase(text);
}

void TransformSelection(EditBuffer *activeDocument, const Transform &transform)
{
    if (activeDocument == nullptr)
        return;
    // The transform must hold a function, since calling an empty std::function throws.
    activeDocument->SetSelText(transform(activeDocument->SelText()));
}

} // namespace core
