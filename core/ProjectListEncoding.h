// The encoding of a project list file. Entries name files by their real names, held as UTF-8: a
// list whose bytes are valid UTF-8 reads as UTF-8, any other as Windows-1252, as lists always
// did. A list is written in Windows-1252 when every entry fits in it (the bytes such a list
// always had), and in UTF-8 when one does not, so that "Ωmega.txt" is kept. The reader's rules on
// quotes, commas and line ends work on ASCII bytes and do not change.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace core {

// The items of a project list file (ParseProjectList), as UTF-8.
std::vector<std::string> ReadProjectListFile(std::string_view bytes);

// The bytes of a project list file of UTF-8 entries (FormatProjectList, then the encoding). The
// Windows-1252 bytes are kept only when they cannot be taken for UTF-8 on reading: a list whose
// Windows-1252 bytes happen to be valid UTF-8 ("Ã©" is C3 A9, which reads as "é") is written in
// UTF-8, so that every list reads back as it was written.
std::string ProjectListFileBytes(const std::vector<std::string> &entries);

} // namespace core
