// The large files of the document benchmarks, written once per run into a scratch folder.
#pragma once

#include <QString>
#include <cstddef>
#include <functional>
#include <string>

namespace bench {

inline constexpr std::size_t kMillionLines = 1'000'000;
inline constexpr std::size_t kLineBytes = 50; // CR LF included: 50 MB in all

// Prose of Windows-1252 characters (a few accented), lineCount lines of lineBytes bytes each,
// every one ending in CR LF. The same bytes on every call.
std::string ProseLines(std::size_t lineCount, std::size_t lineBytes);
// Minified HTML: tags and text without a single line break, size bytes.
std::string MinifiedHtml(std::size_t size);

// The path of a file holding what bytes makes, made and written on the first call with that
// name only.
QString ScratchFile(const QString &name, const std::function<std::string()> &bytes);

// The files of the benchmarks, each written once: kMillionLines lines of prose (50 MB); the
// same with every line starting with kLineMark (1,000,000 occurrences); 10 MB of minified HTML.
inline constexpr char kLineMark = '~';
QString LargeProseFile();
QString MarkedProseFile();
QString MinifiedHtmlFile();
// 1 GB of the same prose, 20,000,000 lines; the scratch folder goes with the process.
QString GigabyteProseFile();
// 10 MB of one data: URI.
QString DataUriFile();
// The name of the proportional font the benchmarks switch to (fontconfig finds a sans serif).
inline constexpr char kProportionalFont[] = "Verdana";
// Mixed UTF-8 text (about 40 % of its characters outside ASCII, LF line breaks): 50 MB of
// kMillionLines lines; the same with kLineMark before every line; 10 MB in one line.
QString MixedUtf8File();
QString MarkedMixedUtf8File();
QString MixedUtf8LineFile();

} // namespace bench
