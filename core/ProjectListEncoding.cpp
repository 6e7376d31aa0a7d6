// Project list files between their bytes and UTF-8 entries.
#include "core/ProjectListEncoding.h"

#include "core/ProjectList.h"
#include "core/TextFormat.h"
#include "core/Utf8.h"
#include "core/Windows1252.h"

namespace core {

std::vector<std::string> ReadProjectListFile(std::string_view bytes)
{
    // Pure ASCII and empty input pass this test too, so only bytes that break UTF-8 go through the
    // per-entry conversion below.
    if (IsValidUtf8(bytes))
        return ParseProjectList(bytes);
    std::vector<std::string> entries = ParseProjectList(bytes);
    for (std::string &entry : entries)
        entry = ToUtf8(entry);
    return entries;
}

std::string ProjectListFileBytes(const std::vector<std::string> &entries)
{
    std::string utf8 = FormatProjectList(entries);
    Conversion narrow = Utf8ToWindows1252(utf8);
    // An entry "é" narrows from C3 A9 to E9, which before CR is not valid UTF-8, so the narrow
    // bytes are kept. Pure ASCII is equal in both forms.
    if (narrow.refused || (narrow.text != utf8 && IsValidUtf8(narrow.text)))
        return utf8;
    return std::move(narrow.text);
}

} // namespace core
