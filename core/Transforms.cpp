// Character-level transforms over Windows-1252 text.
#include "core/Transforms.h"

#include <algorithm>

namespace core {

namespace {

// One pass that drops the characters from..to: the same result as one removal pass per
// character.
std::string RemoveRange(std::string_view text, char from, char to)
{
    std::string out;
    out.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(out), [from, to](char c) {
        return c < from || c > to;
    });
    return out;
}

} // namespace

std::string
ReplaceCharacter(std::string_view text, std::string_view target, std::string_view replacement)
{
    if (target.size() != 1)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == target[0])
            out.append(replacement);
        else
            out.push_back(c);
    }
    return out;
}

std::string RemoveLetters(std::string_view text)
{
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

void TransformSelection(EditBuffer *activeDocument, const Transform &transform)
{
    if (activeDocument == nullptr)
        return;
    activeDocument->SetSelText(transform(activeDocument->SelText()));
}

} // namespace core
