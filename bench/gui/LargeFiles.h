// The large files of the document benchmarks, written once per run into a scratch folder.
#pragma once

#include <QString>
#include <cstddef>
#include <string>

namespace bench {

inline constexpr std::size_t kMillionLines = 1'000'000;
inline constexpr std::size_t kLineBytes = 50; // CR LF included: 50 MB in all

// Prose of Windows-1252 characters (a few accented), lineCount lines of lineBytes bytes each,
// every one ending in CR LF. The same bytes on every call.
std::string ProseLines(std::size_t lineCount, std::size_t lineBytes);
// Minified HTML: tags and text without a single line break, size bytes.
std::string MinifiedHtml(std::size_t size);

// The path of a file holding bytes, written on the first call with that name.
QString ScratchFile(const QString &name, const std::string &bytes);

} // namespace bench
