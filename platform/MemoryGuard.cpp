// The recovery after a command ran out of memory. What failed is usually a block as large as the
// text, so the small allocations of a message box still succeed; where they do not, the
// recovery itself still ends quietly.
#include "platform/MemoryGuard.h"

#include "core/EditBuffer.h"
#include "platform/GuardedApplication.h"
#include "platform/WindowSystem.h"

#include <QCoreApplication>

namespace platform {

QString NotEnoughMemoryText(const QString &action)
{
    return QStringLiteral("There is not enough memory to %1.").arg(action);
}

void ReportOutOfMemoryLater() noexcept
{
    // The program's application reports; under any other (a tool, a test) the handler just ends.
    if (auto *app = qobject_cast<GuardedApplication *>(QCoreApplication::instance()))
        app->ReportOutOfMemory();
}

MemoryGuard::MemoryGuard(WindowSystem &system,
                         QWidget *parent,
                         MemoryMessage message,
                         core::EditBuffer *document)
    : m_system(system)
    , m_parent(parent)
    , m_message(std::move(message))
    , m_document(document)
{}

MemoryGuard::Selection MemoryGuard::SelectionBefore() const
{
    if (!m_document)
        return {};
    return {m_document->SelStart(), m_document->SelLength()};
}

void MemoryGuard::Recover(const Selection &selection) const
{
    if (m_document) {
        try {
            m_document->SetSelStart(selection.start);
            m_document->SetSelLength(selection.length);
        } catch (const std::bad_alloc &) {
            // The text is as it was; only the selection stays where the command left it.
        }
    }
    try {
        m_system.MessageBox(m_parent, m_message.text, m_message.title, ExclamationOk);
    } catch (const std::bad_alloc &) {
        // Not even the message fits: the command has stopped all the same, and the program goes
        // on rather than end with every document.
    }
}

} // namespace platform
