// The open windows: counting them, the active document, new documents and the tool dialogs.
#include "documents/Workspace.h"

#include "documents/Cascade.h"
#include "documents/TextFile.h"
#include "documents/WindowBatch.h"
#include "documents/frmChild.h"
#include "platform/DocumentIcon.h"
#include "platform/DocumentTextBox.h"
#include "platform/FontAdvancesCache.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <algorithm>
#include <memory>
#include <utility>

namespace documents {

namespace {

// The shortcuts of document windows' menus, taken off while many windows are made. Qt keeps one
// list of every shortcut and looks a window's up in it, from its end, for each change to the
// window's menu; a window made later stands before all older ones there, so each window made
// would cost the number of windows in it. They are put back when this goes.
class HeldShortcuts final
{
public:
    HeldShortcuts() = default;
    HeldShortcuts(const HeldShortcuts &) = delete;
    HeldShortcuts &operator=(const HeldShortcuts &) = delete;
    ~HeldShortcuts()
    {
        for (auto &[action, shortcuts] : m_held) {
            if (action)
                action->setShortcuts(shortcuts);
        }
    }

    void Hold(const QMdiSubWindow &window)
    {
        for (QAction *action : window.systemMenu()->actions()) {
            if (action->shortcuts().isEmpty())
                continue;
            m_held.emplace_back(action, action->shortcuts());
            action->setShortcuts({});
        }
    }

private:
    std::vector<std::pair<QPointer<QAction>, QList<QKeySequence>>> m_held;
};

} // namespace

Workspace::Workspace(QWidget &mainWindow, QMdiArea &area, platform::WindowSystem &system)
    : m_mainWindow(mainWindow)
    , m_area(area)
    , m_system(system)
    , m_documentIcon(platform::DocumentIcon())
    , m_fonts(std::make_shared<platform::FontAdvancesCache>())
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
    std::unique_ptr<frmChild> window(MakeDocument(UntitledCaption(OpenWindowCount())));
    m_area.addSubWindow(window.get());
    window->show();
    Activate(window.get());
    return window.release();
}

// Qt's area raises each window it is given against every window it holds, places it against
// every visible one and activates it as it shows, and a frame measures its title for nearly every
// change to it, which makes a run of windows given one by one cost the square of their number.
// Here every window is added hidden, untitled and without its menu's shortcuts, sized and placed
// in a cascade while still hidden, and shown while disabled (so it is not activated); the scroll
// bars are worked out once, and the titles and shortcuts are given last. A single window is made
// as NewDocument makes it.
std::vector<frmChild *> Workspace::NewDocuments(const QStringList &captions)
{
    std::vector<frmChild *> windows;
    const auto count = static_cast<std::size_t>(captions.size());
    if (count <= 1) {
        if (count == 1) {
            windows.push_back(NewDocument());
            if (!captions.front().isEmpty())
                windows.front()->SetCaption(captions.front());
        }
        return windows;
    }
    const int firstNumber = OpenWindowCount();
    WindowBatch batch(m_area);
    HeldShortcuts shortcuts;
    for (std::size_t n = 0; n < count; ++n) {
        frmChild *window = MakeDocument(QString());
        batch.Add(*window);
        shortcuts.Hold(*window);
        AddHidden(*window);
    }
    windows = batch.Windows();
    MarkAreaForRepainting();
    ShowInCascade(windows);
    for (frmChild *window : windows)
        window->setEnabled(true);
    batch.RestoreScrollBars();
    Activate(windows.back());
    // Each frame laid out since it was shown measures itself once more; untitled, it does so
    // without measuring a title.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (std::size_t n = 0; n < count; ++n) {
        const QString &caption = captions[static_cast<qsizetype>(n)];
        windows[n]->SetCaption(
            caption.isEmpty() ? UntitledCaption(firstNumber + static_cast<int>(n)) : caption);
    }
    return batch.Keep();
}

void Workspace::AddHidden(frmChild &window)
{
    window.setEnabled(false);
    // Kept above the others while it is added, the area raises it without comparing it with
    // them. Marked past the frame, which would otherwise lay itself out once more. The mark goes
    // the same way: through the frame, it would take the frame out of the area and put it in
    // again. As it was added, the frame checked its "Stay on Top" item, the one checkable item
    // of its menu, and that is undone here, without running the item.
    window.overrideWindowFlags(window.windowFlags() | Qt::WindowStaysOnTopHint);
    m_area.addSubWindow(&window);
    window.overrideWindowFlags(window.windowFlags() & ~Qt::WindowStaysOnTopHint);
    for (QAction *action : window.systemMenu()->actions()) {
        if (action->isCheckable())
            action->setChecked(false);
    }
}

// Each part of a window that shows or is enabled asks to be repainted, and at the next paint every
// such request is compared with every window above it, unless it lies inside a piece of the main
// window already marked whole. A widget that covers the area and is hidden at once marks it so.
void Workspace::MarkAreaForRepainting()
{
    QWidget cover(m_area.viewport());
    cover.setGeometry(m_area.viewport()->rect());
    cover.show();
    cover.hide();
}

// Qt placed each against the windows shown before: the cascade starts where it put them. A
// window moved or sized while hidden does not repaint what it covers or starts to cover.
void Workspace::ShowInCascade(const std::vector<frmChild *> &windows)
{
    Cascade cascade(m_area, windows.front()->pos());
    for (frmChild *window : windows) {
        window->SizeInnerArea();
        window->move(cascade.Next(window->size()));
        window->show();
    }
}

frmChild *Workspace::MakeDocument(const QString &caption)
{
    // Made inside the area's viewport: one made apart would be a top-level window, and turning
    // it into a child costs more than making it.
    std::unique_ptr<frmChild> window(
        new frmChild(m_system, caption, m_documentIcon, m_fonts, m_area.viewport()));
    if (m_documentMade)
        m_documentMade(*window);
    return window.release();
}

QString Workspace::UntitledCaption(int number)
{
    return QStringLiteral("Untitled (%1)").arg(number);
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
