// Copies of key and input-method events with their text replaced, so a text box can hand on what
// the user typed kept to the characters it can hold, with every other detail of the event intact.
#pragma once

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <memory>

namespace platform {

QKeyEvent WithText(const QKeyEvent &event, const QString &text);
std::unique_ptr<QInputMethodEvent> WithCommitString(const QInputMethodEvent &event,
                                                    const QString &commit);

} // namespace platform
