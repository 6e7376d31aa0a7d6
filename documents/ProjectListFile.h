// Project list files (extension tvp): the entries of a project, one per line, as Windows-1252
// bytes, written safely and read back item by item.
#pragma once

#include "documents/TextFile.h"

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace documents {

inline constexpr char ProjectFileFilter[] = "Tavelin Projects (*.tvp)|*.tvp|All Files (*.*)|*.*|";

struct ProjectReadResult
{
    bool ok = true;
    std::vector<std::string> items;
    QString error; // the reason alone, for a message that names the file
};

// Replaces the file as a whole, through a temporary file: on failure the old file stays as it was.
// A list without entries is refused, since its file would read back as one empty entry.
FileResult WriteProjectList(const QString &path, const std::vector<std::string> &entries);

// A file that does not exist is an error, and reading never creates one.
ProjectReadResult ReadProjectList(const QString &path);

} // namespace documents
