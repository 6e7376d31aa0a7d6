// None of these commands moves the keyboard focus.
#include "shell/EditCommands.h"

#include "core/EditBuffer.h"
#include "platform/MemoryGuard.h"
#include "platform/WindowSystem.h"
#include "shell/ClipboardText.h"

namespace shell {

namespace {
// The clipboard interface gives no result, so reading the text back is how a refusal (no
// clipboard owner, a failed conversion) shows.
bool PutOnClipboard(const core::EditBuffer &buffer, platform::WindowSystem &system, QWidget *parent)
{
    const QString clipboardText = ClipboardTextFromDocument(buffer.SelText(), buffer);
    system.SetClipboardText(clipboardText);
    if (system.ClipboardText() == clipboardText)
        return true;
    system.MessageBox(parent,
                      "The selected text could not be put on the clipboard.",
                      "Clipboard",
                      platform::ExclamationOk);
    return false;
}

// Copying the text to the clipboard and pasting it each take memory in proportion to it.
platform::MemoryGuard Guard(const char *title,
                            const char *action,
                            core::EditBuffer &buffer,
                            platform::WindowSystem &system,
                            QWidget *parent)
{
    return {system, parent, {platform::NotEnoughMemoryText(action), title}, &buffer};
}
} // namespace

void Cut(core::EditBuffer &buffer, platform::WindowSystem &system, QWidget *parent)
{
    Guard("Cut", "cut the selected text", buffer, system, parent).Run([&] {
        if (PutOnClipboard(buffer, system, parent))
            buffer.SetSelText("");
    });
}

void Copy(core::EditBuffer &buffer, platform::WindowSystem &system, QWidget *parent)
{
    Guard("Copy", "copy the selected text", buffer, system, parent).Run([&] {
        PutOnClipboard(buffer, system, parent);
    });
}

void Paste(core::EditBuffer &buffer, platform::WindowSystem &system, QWidget *parent)
{
    Guard("Paste", "paste the text", buffer, system, parent).Run([&] {
        buffer.SetSelText(DocumentTextFromClipboard(system.ClipboardText(), buffer));
    });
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
