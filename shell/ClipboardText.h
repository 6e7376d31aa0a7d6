// Text crossing between a document and the system clipboard.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace core {
class EditBuffer;
}

namespace shell {

// The document's characters as themselves, whatever its encoding.
QString ClipboardTextFromDocument(std::string_view text, const core::EditBuffer &document);
// As the document holds it: line ends of every kind (CR LF, LF, CR) become the document's line
// break; in a Windows-1252 document a character outside it becomes "?", one per character.
std::string DocumentTextFromClipboard(const QString &text, const core::EditBuffer &document);

} // namespace shell
