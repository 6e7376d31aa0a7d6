// Document text where it meets Qt: a document's text is UTF-8 (one to four bytes per character)
// or Windows-1252 (one byte per character); Qt takes and gives UTF-16.
#pragma once

#include "core/TextFormat.h"

#include <QString>
#include <QStringView>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Windows-1252: every character of the code page is one UTF-16 code unit, so positions carry
// over unchanged.
QString ToQString(std::string_view text);
// In the document's encoding. In UTF-8 a character above U+FFFF is two units (a surrogate pair),
// so positions differ: Utf16Length and Utf8Length convert.
QString ToQString(std::string_view text, core::TextEncoding encoding);

// Every character without a Windows-1252 byte becomes "?", one per character (a surrogate pair
// counts as one). Line ends are left as they are.
std::string ToWindows1252(const QString &text);
// In the encoding: into UTF-8 every character goes as itself (a lone surrogate, which no
// character is, as U+FFFD); into Windows-1252 as ToWindows1252.
std::string FromQString(QStringView text, core::TextEncoding encoding);

// The UTF-16 units of a document's text, and the bytes of the first units of it.
std::size_t Utf16Length(std::string_view text, core::TextEncoding encoding);
std::size_t Utf8Length(std::string_view text, std::size_t units, core::TextEncoding encoding);

} // namespace platform
