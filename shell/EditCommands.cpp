// None of these commands moves the keyboard focus.
#include "shell/EditCommands.h"

#include "core/EditBuffer.h"
#include "platform/QtText.h"
#include "platform/WindowSystem.h"
#include "shell/ClipboardText.h"

namespace shell {

namespace {
// The clipboard interface gives no result, so reading the text back is how a refusal (no
// clipboard owner, a failed conversion) shows.
bool PutOnClipboard(const std::string &text, platform::WindowSystem &system, QWidget *parent)
{
    const QString clipboardText = platform::ToQString(text);
    system.SetClipboardText(clipboardText);
    if (system.ClipboardText() == clipboardText)
        return true;
    system.MessageBox(parent,
                      "The selected text could not be put on the clipboard.",
                      "Clipboard",
                      platform::ExclamationOk);
    return false;
}
} // namespace

void Cut(core::EditBuffer &buffer, platform::WindowSystem &system, QWidget *parent)
{
    if (PutOnClipboard(buffer.SelText(), system, parent))
        buffer.SetSelText("");
}

void Copy(core::EditBuffer &buffer, platform::WindowSystem &system, QWidget *parent)
{
    PutOnClipboard(buffer.SelText(), system, parent);
}

void Paste(core::EditBuffer &buffer, platform::WindowSystem &system)
{
    buffer.SetSelText(DocumentTextFromClipboard(system.ClipboardText()));
}

void Delete(core::EditBuffer &buffer)
{
    buffer.SetSelText("");
}

void SelectAll(core::EditBuffer &buffer)
{
    buffer.SetSelStart(0);
    buffer.SetSelLength(buffer.Length());
}

} // namespace shell
