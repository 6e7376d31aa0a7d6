// A document's file, read and written whole, byte for byte: the bytes as read become the
// document's text and format (core::ReadFileText), and a save writes them back as they are, with
// the byte order mark the file had. A save never destroys the old file: the text goes to a
// temporary file beside it, which replaces the old one only once every byte is on disk.
#pragma once

#include "core/TextFormat.h"
#include "documents/DiskCalls.h"
#include "documents/FileIdentity.h"

#include <QString>
#include <string>
#include <string_view>

namespace documents {

// error is the reason alone, for a message that names the file: "No space left on device".
struct FileResult
{
    bool ok = true;
    QString error;
};

struct ReadResult
{
    bool ok = true;
    std::string text;
    QString error;
    FileIdentity identity; // of the file read (!existed where the path named none)
    // Its lines, scanned as the bytes came in; nullopt where the read could not (the file
    // shrank while read): core::ReadFileText then finds them.
    std::optional<core::TextLines> lines = std::nullopt;
};

// File lengths are counted in a 32-bit signed integer: anything longer is refused.
inline constexpr long long LargestTextFile = 0x7FFFFFFF;

// The whole file; a path that names no file reads as "". A file that exists but cannot be read
// (a folder, a device, no access, 2 GiB or more, more than the memory left) is an error.
ReadResult ReadTextFile(const QString &path);

// Writes the format's byte order mark (a UTF-8 file that had one), the text, then the format's
// line break (LF in an LF document, else CR LF) unless the text already ends with one: "" gives
// CR LF, and a file that ends with a line break saves back byte-identical. A text that would make a
// file too long to open again is refused. A symbolic link stays, and the file it names is written,
// created if need be. An existing file keeps its permissions, group and extended attributes (its
// ACL among them). It is replaced through a rename, except where that would lose its owner, its
// other hard links or an attribute, or where its folder takes no new file: then it is rewritten in
// place behind a copy of its old bytes (see InPlaceWrite.h). On failure the old file is as it was
// and no temporary file is left behind; the temporary files of crashed saves of it are removed.
FileResult WriteTextFile(const QString &path,
                         std::string_view text,
                         const core::TextFormat &format,
                         const DiskCalls &calls = {});
// A new document's format: no mark, CR LF.
FileResult WriteTextFile(const QString &path, std::string_view text, const DiskCalls &calls = {});

// A write past the file-size limit then fails with "File too large" instead of ending the
// program. Called once at start.
void IgnoreFileSizeSignal();

} // namespace documents
