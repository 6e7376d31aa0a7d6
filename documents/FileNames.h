// File names as the system keeps them, bytes, turned into the paths the program works with. Qt
// reads a name as UTF-8 and puts U+FFFD in place of bytes that are not, which names another
// file; such a name is refused with a message instead of being taken for a missing file.
#pragma once

#include <QString>
#include <optional>
#include <string_view>

namespace documents {

// "Could not <action> "<path>": <reason>", the form of every message about a file that could
// not be opened or saved, with reason alone: "Could not open "a.txt": Is a directory".
QString FileFailureText(const QString &action, const QString &path, const QString &reason);

// Could not open "<name>": its name is not valid UTF-8 (title "Open File", style 48). The name
// is shown as best it can be: a project entry as listed, other bytes with U+FFFD in the gaps.
QString NameNotUtf8Text(const QString &shownName);

// The path named by bytes as the system keeps them, such as a command-line argument; nullopt
// when they are not valid UTF-8.
std::optional<QString> PathFromNameBytes(std::string_view bytes);

// A project entry is text (read from a Windows-1252 or a UTF-8 list), and the file it names is
// the one whose name is those characters, as a file dialog gives them, so a listed "café.txt"
// opens "café.txt" and "Ωmega.txt" "Ωmega.txt". nullopt
// when that file does not exist but the entry's bytes, as they stand, are the name of one (a
// name from a system that does not write names in UTF-8): it cannot be opened by its
// characters, and an empty window would save a second file under the other name.
std::optional<QString> PathFromProjectEntry(const QString &entry);

} // namespace documents
