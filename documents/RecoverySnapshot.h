// The file that keeps one document's unsaved text for the next start: a line naming the format,
// then fields, each "name <length>\n" and that many bytes and "\n", the text last and "end" after
// it, so that a file cut short is told from a whole one. A reader skips fields it does not know,
// so that later versions can add some. Fields: caption, selection ("anchor caret"), file
// ("existed device inode size mtime_ns"), format ("utf8 lf bom", each 0 or 1), text.
#pragma once

#include "core/TextFormat.h"
#include "documents/FileIdentity.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <sys/types.h>

namespace documents {

// What a snapshot holds besides the text.
struct SnapshotContent
{
    QString caption;
    std::size_t anchor = 0;
    std::size_t caret = 0;
    std::optional<FileIdentity> file; // what the document knew of its file, if anything
    // Its encoding, line-break style and byte order mark; nullopt in a snapshot without them.
    std::optional<core::TextFormat> format;
};

// The bytes before the text, and those after it.
std::string SnapshotHead(const SnapshotContent &content, std::size_t textLength);
std::string SnapshotTail();

// A whole snapshot file, its text not yet read.
struct SnapshotFile
{
    QByteArray path;
    SnapshotContent content;
    off_t textOffset = 0;
    std::size_t textLength = 0;
};

// nullopt for a file that is not a whole snapshot of this format.
std::optional<SnapshotFile> ReadSnapshotHead(const QByteArray &path);
// The text, with room for edits after it; nullopt where it cannot be read (error set).
std::optional<std::string> ReadSnapshotText(const SnapshotFile &file, QString &error);

} // namespace documents
