// What a user's typing, paste or drop may put into a text box: Windows-1252 characters only, and
// line breaks as CR LF, so what a box shows is what will be saved.
#pragma once

#include <QString>
#include <string>

namespace platform {

// Every character without a Windows-1252 byte becomes "?", one per character; every line end
// (CR LF, LF or CR alone) becomes CR LF. Example: "a\nb\u03A9" gives "a\r\nb?".
std::string InsertedText(const QString &text);

} // namespace platform
