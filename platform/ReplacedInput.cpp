// Key and input-method events with new text.
#include "platform/ReplacedInput.h"

namespace platform {

QKeyEvent WithText(const QKeyEvent &event, const QString &text)
{
    return QKeyEvent(event.type(),
                     event.key(),
                     event.modifiers(),
                     event.nativeScanCode(),
                     event.nativeVirtualKey(),
                     event.nativeModifiers(),
                     text,
                     event.isAutoRepeat(),
                     static_cast<quint16>(event.count()));
}

std::unique_ptr<QInputMethodEvent> WithCommitString(const QInputMethodEvent &event,
                                                    const QString &commit)
{
    // Input-method events cannot be copied or moved, only cloned.
    std::unique_ptr<QInputMethodEvent> replaced(event.clone());
    replaced->setCommitString(commit, event.replacementStart(), event.replacementLength());
    return replaced;
}

} // namespace platform
