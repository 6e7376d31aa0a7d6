// Windows-1252 text <-> the UTF-8 that the document text box holds. Every Windows-1252 character
// is one UTF-16 code unit, which is what lets the box count characters through its line index.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Byte for byte: each of the 256 byte values becomes one Unicode character.
std::string Utf8FromWindows1252(std::string_view text);

// Each character becomes its Windows-1252 byte; a character without one (and any malformed
// sequence) becomes "?".
std::string Windows1252FromUtf8(std::string_view utf8);

// What a user's typing, paste or drop may put into a box: every character without a
// Windows-1252 byte made "?", and every line end (CR, LF or CR LF) made CR LF.
// Example: "a\nb\xCE\xA9" gives "a\r\nb?".
std::string SanitizedUtf8Insertion(std::string_view utf8);

} // namespace platform
