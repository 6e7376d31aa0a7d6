// The open windows: counting them, the active document, new documents and the tool dialogs.
#include "documents/Workspace.h"

#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <memory>

namespace documents {

Workspace::Workspace(QWidget &mainWindow, QMdiArea &area, platform::WindowSystem &system)
    : m_mainWindow(mainWindow)
    , m_area(area)
    , m_system(system)
{}

int Workspace::OpenWindowCount() const
{
    return 1 + static_cast<int>(Documents().size() + ToolDialogs().size());
}

frmChild *Workspace::ActiveDocument() const
{
    return qobject_cast<frmChild *>(m_area.currentSubWindow());
}

std::vector<frmChild *> Workspace::Documents() const
{
    std::vector<frmChild *> documents;
    for (QMdiSubWindow *window : m_area.subWindowList(QMdiArea::CreationOrder)) {
        if (auto *document = qobject_cast<frmChild *>(window))
            documents.push_back(document);
    }
    return documents;
}

frmChild *Workspace::NewDocument()
{
    const int number = OpenWindowCount();
    // A window that runs out of memory while it is being made goes again.
    auto window = std::make_unique<frmChild>(m_system, QStringLiteral("Untitled (%1)").arg(number));
    m_area.addSubWindow(window.get());
    window->show();
    m_area.setActiveSubWindow(window.get());
    window->txtEdit().SetFocus();
    return window.release();
}

bool Workspace::CloseAllDocuments()
{
    for (frmChild *window : Documents()) {
        if (!window->close())
            return false;
    }
    return true;
}

QWidget *Workspace::ToolDialog(const QString &objectName) const
{
    for (QWidget *dialog : ToolDialogs()) {
        if (dialog->objectName() == objectName)
            return dialog;
    }
    return nullptr;
}

void Workspace::AddToolDialog(QWidget *dialog)
{
    m_toolDialogs.emplace_back(dialog);
    connect(dialog, &QObject::destroyed, this, [this] {
        std::erase_if(m_toolDialogs, [](const QPointer<QWidget> &entry) { return entry.isNull(); });
    });
}

std::vector<QWidget *> Workspace::ToolDialogs() const
{
    std::vector<QWidget *> dialogs;
    for (const QPointer<QWidget> &dialog : m_toolDialogs) {
        if (dialog)
            dialogs.push_back(dialog);
    }
    return dialogs;
}

} // namespace documents
