// Other programs put LF or CR alone on the clipboard; a document's line break is always CR LF.
#include "shell/ClipboardText.h"

#include "platform/InsertedText.h"

namespace shell {

std::string DocumentTextFromClipboard(const QString &text)
{
    // Pasting through the menu takes the same road as pasting with the keys.
    return platform::InsertedText(text);
}

} // namespace shell
