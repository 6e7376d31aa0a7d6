// Project list files (extension tvp): the entries of a project, one per line, written safely and
// read back item by item. Entries are UTF-8 here; the file holds them in Windows-1252 when every
// one fits, else in UTF-8 (core/ProjectListEncoding.h).
#pragma once

#include "documents/TextFile.h"

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace documents {

class Workspace;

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

// Each entry in a window of its own, in list order, so the last one opened is active. An entry
// that cannot be opened (a file that does not fit in memory, a name that is not UTF-8; see
// PathFromProjectEntry) is reported with its reason and skipped; the others still open.
void OpenProjectFiles(Workspace &workspace, const QStringList &entries);

} // namespace documents
