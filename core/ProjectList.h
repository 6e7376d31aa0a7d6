// Project list files as text: one entry per line, read back as comma- or line-separated items.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace core {

// The items of a project list file's text, in file order. Per item: leading spaces are skipped;
// an item that begins with a double quote runs to the next double quote (commas and line ends
// inside stay), and anything after the closing quote up to the comma or line end is dropped; any
// other item runs to the next comma, line end or end of text, its trailing blanks included. The
// comma or line end (CR LF, CR or LF) that ends an item is consumed. A quote never closed ends at
// its line end. An empty text gives no items; an empty line gives an empty item.
//   "a.txt\r\n\r\n\"x, y\"\r\nb , c" -> {"a.txt", "", "x, y", "b ", "c"}
std::vector<std::string> ParseProjectList(std::string_view text);

// False for an entry that the line FormatProjectList writes for it does not give back as it
// is: a double quote together with a comma, a line end or a leading space (the quotes it is
// written in would end early), or a leading double quote ("\"a\"b" reads back as "a", "\"\"F" as
// an empty item, "\"C:\\a.txt\"" without its quotes).
bool CanBeListed(const std::string &entry);

// One line per entry, each ended by CR LF. An entry that contains a comma or a line end or
// begins with a space is written inside double quotes, so that ParseProjectList gives it back as
// it was; every other entry is written as it stands.
std::string FormatProjectList(const std::vector<std::string> &entries);

} // namespace core
