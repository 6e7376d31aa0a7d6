// Text crossing between a document and the system clipboard.
#pragma once

#include <QString>
#include <string>

namespace shell {

// Line ends of every kind (CR LF, LF, CR) become CR LF; characters outside Windows-1252 become
// "?", one per character.
std::string DocumentTextFromClipboard(const QString &text);

} // namespace shell
