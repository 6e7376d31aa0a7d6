// The open windows: counting them, the active document, new documents and the tool dialogs.
#include "documents/Workspace.h"

#include "documents/Cascade.h"
#include "documents/TextFile.h"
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
    // A window that runs out of memory while it is being made goes again.
    std::unique_ptr<frmChild> window(MakeDocument());
    m_area.addSubWindow(window.get());
    window->show();
    Activate(window.get());
    return window.release();
}

// Qt's area raises each window it is given against every window it holds, places it against
// every visible one and activates it as it shows, which makes a run of windows given one by one
// cost the square of their number. Here every window is added hidden and kept above the others
// while it is added (so raising it compares nothing), placed here in a cascade, and shown while
// disabled (so it is not activated); the scroll bars are worked out once, at the end. A single
// window is made as NewDocument makes it.
std::vector<frmChild *> Workspace::NewDocuments(std::size_t count)
{
    std::vector<frmChild *> windows;
    if (count <= 1) {
        if (count == 1)
            windows.push_back(NewDocument());
        return windows;
    }
    const Qt::ScrollBarPolicy horizontal = m_area.horizontalScrollBarPolicy();
    const Qt::ScrollBarPolicy vertical = m_area.verticalScrollBarPolicy();
    m_area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    windows.reserve(count);
    for (std::size_t n = 0; n < count; ++n) {
        frmChild *window = MakeDocument();
        window->setEnabled(false);
        window->setWindowFlag(Qt::WindowStaysOnTopHint);
        m_area.addSubWindow(window);
        window->setWindowFlag(Qt::WindowStaysOnTopHint, false);
        windows.push_back(window);
    }
    // Qt placed each against the windows shown before: the cascade starts where it put them.
    Cascade cascade(m_area, windows.front()->pos());
    for (frmChild *window : windows) {
        window->show();
        window->move(cascade.Next(window->size()));
    }
    for (frmChild *window : windows)
        window->setEnabled(true);
    m_area.setHorizontalScrollBarPolicy(horizontal);
    m_area.setVerticalScrollBarPolicy(vertical);
    Activate(windows.back());
    return windows;
}

frmChild *Workspace::MakeDocument()
{
    const int number = OpenWindowCount();
    // Made inside the area's viewport: one made apart would be a top-level window, and turning
    // it into a child costs more than making it.
    auto *window
        = new frmChild(m_system, QStringLiteral("Untitled (%1)").arg(number), m_area.viewport());
    return window;
}

void Workspace::Activate(frmChild *window)
{
    m_area.setActiveSubWindow(window);
    window->txtEdit().SetFocus();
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
