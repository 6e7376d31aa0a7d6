// Other programs put LF or CR alone on the clipboard, whatever the document's line break is.
#include "shell/ClipboardText.h"

#include "core/EditBuffer.h"
#include "platform/InsertedText.h"
#include "platform/QtText.h"

namespace shell {

QString ClipboardTextFromDocument(std::string_view text, const core::EditBuffer &document)
{
    return platform::ToQString(text, document.Encoding());
}

std::string DocumentTextFromClipboard(const QString &text, const core::EditBuffer &document)
{
    // Pasting through the menu takes the same road as pasting with the keys.
    return platform::InsertedText(text, document.Encoding(), document.LineBreak());
}

} // namespace shell
