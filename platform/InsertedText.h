// What a user's typing, paste or drop may put into a text box: Windows-1252 characters only, and
// line breaks as CR LF, so what a box shows is what will be saved.
#pragma once

#include "core/TextFormat.h"

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace platform {

// Every character without a Windows-1252 byte becomes "?", one per character; every line end
// (CR LF, LF or CR alone) becomes CR LF. Example: "a\nb\u03A9" gives "a\r\nb?".
std::string InsertedText(const QString &text);
// Into a UTF-8 document every character enters as itself; into a Windows-1252 one as above. Every
// line end becomes lineBreak.
std::string InsertedText(QStringView text, core::TextEncoding encoding, std::string_view lineBreak);

} // namespace platform
