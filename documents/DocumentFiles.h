// The File menu's text-file commands and the saves behind Save File, Save File As and the close
// prompt. Every failure is shown in a message that names the file and the reason.
#pragma once

#include "core/TextFormat.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace platform {
class WindowSystem;
}

namespace documents {

class Workspace;
class frmChild;

inline constexpr char TextFileFilter[] = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*|";

// The file is read before any window is made: a file that cannot be read makes no window.
// A path that names no file gives an empty window captioned with it. The new window is the
// ActiveDocument afterwards; nullptr when the file could not be read.
frmChild *OpenFileInNewWindow(Workspace &workspace, const QString &path);
// Each path as OpenFileInNewWindow opens it, in order, in windows of their own, the last one
// active; a blank name or a file that cannot be read is reported and skipped, the others still
// open. Every file is read before any window is made, and the cost per window is the same for
// 10 files as for 2,000. The windows made, in order.
std::vector<frmChild *> OpenFilesInNewWindows(Workspace &workspace, const QStringList &paths);
struct NamedText
{
    QString caption;
    std::string text;
    // nullopt: text is a file's bytes, read as a file is; else the document's text in this format.
    std::optional<core::TextFormat> format;
    // A file's lines, when its read found them (ReadResult).
    std::optional<core::TextLines> lines = std::nullopt;
};
// A window for each caption, as OpenFilesInNewWindows makes them, holding its text (taken
// over), unchanged. In the order given; nullptr for one that ran out of memory (reported).
std::vector<frmChild *> LoadIntoNewWindows(Workspace &workspace, std::vector<NamedText> &texts);
// Names as the system gives them, bytes: from the command line, or dropped from a file manager.
// Each is taken from the working folder when relative, so its window's caption is its full
// path; one that is not valid UTF-8 is refused with a message, since Qt would name another file.
std::vector<frmChild *> OpenNamedFiles(Workspace &workspace, const std::vector<std::string> &names);

void OpenFile(Workspace &workspace);
void InsertTextFile(Workspace &workspace);

// A save of path that was cut short left a copy of the file's old content: each such copy is
// named in a message titled title. Every open and save of a file says so, a project list's too,
// until the user has dealt with the copy.
void ShowInterruptedSaves(platform::WindowSystem &system,
                          QWidget *parent,
                          const QString &title,
                          const QString &path);

enum class SaveOutcome { Saved, Cancelled, Failed };

// Writes to the caption's path when HasPath, otherwise as SaveDocumentAs.
SaveOutcome SaveDocument(frmChild &window);
// The caption becomes the chosen path, and IsChanged clears, only once the write succeeded.
SaveOutcome SaveDocumentAs(frmChild &window);

} // namespace documents
