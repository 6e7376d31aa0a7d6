// What a user's typing, paste, drop, input method or assistive tool may put into a text box:
// the characters the document's encoding holds, and line breaks as the document writes them, so
// what a box shows is what will be saved.
#pragma once

#include "core/TextFormat.h"

#include <QStringView>
#include <string>
#include <string_view>

namespace platform {

// Into a UTF-8 document every character enters as itself; into a Windows-1252 one a character
// without a byte becomes "?", one per character. Every line end (CR LF, LF or CR alone) becomes
// lineBreak. Example, Windows-1252 with CR LF: "a\nb\u03A9" gives "a\r\nb?".
std::string InsertedText(QStringView text, core::TextEncoding encoding, std::string_view lineBreak);
// A Windows-1252 document with CR LF line breaks.
std::string InsertedText(QStringView text);

} // namespace platform
