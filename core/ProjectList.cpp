// Reading and writing the items of a project list file.
#include "core/ProjectList.h"

namespace core {

namespace {

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// Consumes one line end at pos (CR LF counts as one); gives the position after it.
std::size_t SkipLineEnd(std::string_view text, std::size_t pos)
{
    if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n')
        return pos + 2;
    return pos + 1;
}

std::size_t FindLineEnd(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && !IsLineEnd(text[pos]))
        ++pos;
    return pos;
}

std::size_t FindItemEnd(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && text[pos] != ',' && !IsLineEnd(text[pos]))
        ++pos;
    return pos;
}

// Consumes the comma or line end at pos, if any.
std::size_t SkipSeparator(std::string_view text, std::size_t pos)
{
    if (pos >= text.size())
        return pos;
    return text[pos] == ',' ? pos + 1 : SkipLineEnd(text, pos);
}

bool NeedsQuotes(const std::string &entry)
{
    return entry.find_first_of(",\r\n") != std::string::npos
           || (!entry.empty() && entry.front() == ' ');
}

} // namespace

std::vector<std::string> ParseProjectList(std::string_view text)
{
    std::vector<std::string> items;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        if (pos < text.size() && text[pos] == '"') {
            // A quoted item runs over line ends to its closing quote; one never closed ends at
            // its line end.
            std::size_t close = text.find('"', pos + 1);
            if (close == std::string_view::npos)
                close = FindLineEnd(text, pos + 1);
            items.emplace_back(text.substr(pos + 1, close - pos - 1));
            pos = FindItemEnd(text, close);
        } else {
            const std::size_t end = FindItemEnd(text, pos);
            items.emplace_back(text.substr(pos, end - pos));
            pos = end;
        }
        pos = SkipSeparator(text, pos);
    }
    return items;
}

// Asked of the writer and the reader themselves, so that no rule of quoting is kept twice. A
// line that reads back right on its own does so among others: its line end ends it.
bool CanBeListed(const std::string &entry)
{
    return ParseProjectList(FormatProjectList({entry})) == std::vector<std::string>{entry};
}

std::string FormatProjectList(const std::vector<std::string> &entries)
{
    std::string text;
    for (const std::string &entry : entries) {
        if (NeedsQuotes(entry))
            text += '"' + entry + '"';
        else
            text += entry;
        text += "\r\n";
    }
    return text;
}

} // namespace core
