// Document text where it meets Qt: a document's text is Windows-1252, one char per character;
// Qt takes and gives UTF-16.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace platform {

// Every character of the code page is one UTF-16 code unit, so positions carry over unchanged.
QString ToQString(std::string_view text);

// Every character without a Windows-1252 byte becomes "?", one per character (a surrogate pair
// counts as one). Line ends are left as they are.
std::string ToWindows1252(const QString &text);

} // namespace platform
