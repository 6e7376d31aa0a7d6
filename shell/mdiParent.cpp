// The main window's parts, its load and its closing.
#include "shell/mdiParent.h"

#include "documents/DiskChangeQuestions.h"
#include "documents/DocumentFiles.h"
#include "documents/RecoveryOffer.h"
#include "documents/Workspace.h"
#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"
#include "platform/KeyboardState.h"
#include "platform/MainWindowIcon.h"
#include "platform/SystemColors.h"
#include "platform/Twips.h"
#include "platform/WindowSystem.h"
#include "shell/FileDrops.h"
#include "shell/FormatCommands.h"
#include "shell/HtmlToolbar.h"
#include "shell/MainStatusBar.h"
#include "shell/MenuBar.h"
#include "shell/MenuCommands.h"
#include "shell/ToolCommands.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QVBoxLayout>

namespace shell {

namespace {
// Builds the main window around one MDI area and one workspace, and passes window events on to
// them. The constructor connects the status bar, toolbar, menus and recovery keeper before Load,
// so that the first document already finds them wired. Load makes an untitled document at once,
// but named files and the recovery offer wait in queued calls for the event loop. Closing asks the
// documents first and touches the dialogs and the recovery session only when none refuses. The
// destructor cuts the signals that would reach members already gone.
constexpr QRect RestoredGeometryTwips(900, 2580, 11565, 6735);
constexpr int FormCountMilliseconds = 250;
} // namespace

// Members are initialised in the header's order, whatever is written here: the area before the
// workspace that takes it, the workspace before the toolbar.
mdiParent::mdiParent(platform::WindowSystem &system,
                     std::vector<DocumentArgument> documents,
                     documents::RecoverySetup recovery,
                     QWidget *parent)
    : QMainWindow(parent)
    , m_system(system)
    , m_area(new QMdiArea)
    , m_workspace(std::make_unique<documents::Workspace>(*this, *m_area, system))
    , m_menus(std::make_unique<MenuBar>(*menuBar()))
    , m_tlbHTML(new HtmlToolbar(*m_workspace))
    , m_keyboard(std::make_unique<platform::KeyboardState>())
{
    setObjectName("mdiParent");
    setAcceptDrops(true);
    setWindowTitle("Tavelin 1.0");
    setWindowIcon(platform::MainWindowIcon());
    m_area->setBackground(platform::ToQColor(core::Color::ApplicationWorkspace(), palette()));
    // A document window that stands past the area's edge can still be reached.
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto *client = new QWidget;
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tlbHTML);
    layout->addWidget(m_area, 1);
    setCentralWidget(client);
    // A child hidden explicitly stays hidden when the main window is shown; mnuHTML has to be
    // toggled on to reveal it.
    m_tlbHTML->hide();

    // The callbacks ask the workspace anew on each call, so no pointer to a closed document is
    // held. Without an active document the lock keys are still read and overwrite counts as off.
    m_statusBar = new MainStatusBar(
        system,
        [this] {
            const documents::frmChild *document = m_workspace->ActiveDocument();
            const platform::LockKeys locks = m_keyboard->Read();
            return KeyStates{
                locks.capsLock, locks.numLock, document && document->txtEdit().IsOverwriting()};
        },
        [this] { return m_workspace->ActiveDocument(); });
    setStatusBar(m_statusBar);
    connect(m_area, &QMdiArea::subWindowActivated, m_statusBar, &MainStatusBar::DocumentSwitched);
    connect(m_area, &QMdiArea::subWindowActivated, this, [this] {
        ShowFormatChecks(*m_menus, m_workspace->ActiveDocument());
    });
    // m_keeper is looked up when the handler runs, not now, so the keeper may be created further
    // down. It must exist before Load, though, or the first document would go untracked.
    m_workspace->SetDocumentMadeHandler([this](documents::frmChild &window) {
        connect(&window,
                &documents::frmChild::StatusChanged,
                m_statusBar,
                &MainStatusBar::DocumentChanged);
        if (m_keeper)
            m_keeper->Track(window);
    });
    if (!recovery.root.isEmpty()) {
        m_keeper = std::make_unique<documents::RecoveryKeeper>(std::move(recovery));
        connect(m_keeper.get(),
                &documents::RecoveryKeeper::FailingChanged,
                m_statusBar,
                &MainStatusBar::ShowNotKeptNotice);
    }

    // The check mark is the toolbar's only switch, so the two always agree.
    connect(&m_menus->Item("mnuHTML"), &QAction::toggled, m_tlbHTML, &QWidget::setVisible);
    ConnectMenuCommands(*m_menus, *this);
    // Qt calls slots in the order they were connected, so the status bar and the format checks
    // have already switched to the new window when its file is looked at. The signal carries
    // nullptr when no window is active, and the cast then skips the check.
    connect(m_area, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow *window) {
        if (auto *document = qobject_cast<documents::frmChild *>(window))
            documents::NoticeDiskChange(*document);
    });
    m_tmrFormCount.setObjectName("tmrFormCount");
    connect(&m_tmrFormCount, &QTimer::timeout, this, &mdiParent::FormCountTick);
    m_tmrFormCount.start(FormCountMilliseconds);

    // Set before the maximised state, this becomes the geometry the window returns to when
    // restored.
    setGeometry(platform::TwipsToPixels(RestoredGeometryTwips));
    setWindowState(Qt::WindowMaximized);
    Load(std::move(documents));
}

mdiParent::~mdiParent()
{
    // The base class hides and deletes the area's windows after the members are gone; neither the
    // status bar nor the check marks may ask the workspace or the menus about them then, nor may a
    // window be looked at for a changed file.
    disconnect(m_area, nullptr, m_statusBar, nullptr);
    // Drops the lambdas above that were connected with this window as their context.
    disconnect(m_area, nullptr, this, nullptr);
    for (documents::frmChild *document : m_workspace->Documents())
        disconnect(document, nullptr, m_statusBar, nullptr);
}

void mdiParent::Load(std::vector<DocumentArgument> documents)
{
    SetTimeDateCaptions(*m_menus, m_system);
    std::vector<documents::AbandonedFolder> abandoned;
    // Without a keeper the list stays empty, and startup goes straight on to the documents.
    if (m_keeper)
        abandoned = documents::TakeAbandonedFolders(m_keeper->Root());
    // Recovery takes precedence, and the command line's documents travel with it to be opened
    // after the offer.
    if (!abandoned.empty()) {
        RecoverLater(std::move(abandoned), std::move(documents));
        return;
    }
    if (documents.empty()) {
        m_workspace->NewDocument();
        return;
    }
    // Windows placed in an area not yet shown are placed again, each against all, as it shows.
    OpenLater(std::move(documents));
}

void mdiParent::FormCountTick()
{
    // A count of 2 enables the items, 1 or 0 disables them. Being polled, a change shows up to
    // about 250 ms late.
    m_menus->SetDocumentMenuItemsEnabled(m_workspace->OpenWindowCount() > 1);
}

void mdiParent::CloseAllWindows()
{
    for (QWidget *dialog : m_workspace->ToolDialogs())
        dialog->close();
}

void mdiParent::closeEvent(QCloseEvent *event)
{
    // A refusal leaves the tool dialogs open and the recovery session running, so changes go on
    // being kept.
    if (!m_workspace->CloseAllDocuments()) {
        event->ignore();
        return;
    }
    CloseAllWindows();
    if (m_keeper)
        m_keeper->EndSession();
    event->accept();
}

void mdiParent::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Qt sends ActivationChange on losing activation as well as on gaining it; only gaining it
    // goes on.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    if (documents::frmChild *document = m_workspace->ActiveDocument())
        documents::NoticeDiskChange(*document);
}

void mdiParent::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt sends no move or drop to a widget that has not accepted the entry, so a drag without file
    // names ends here.
    if (!DroppedFileNames(*event->mimeData()).empty())
        event->acceptProposedAction();
}

void mdiParent::dragMoveEvent(QDragMoveEvent *event)
{
    if (!DroppedFileNames(*event->mimeData()).empty())
        event->acceptProposedAction();
}

void mdiParent::dropEvent(QDropEvent *event)
{
    std::vector<std::string> names = DroppedFileNames(*event->mimeData());
    if (names.empty())
        return;
    event->acceptProposedAction();
    // Once the drop is over: the file manager waits for its end, and a message box may come.
    OpenLater(FileArguments(names));
}

void mdiParent::OpenLater(std::vector<DocumentArgument> documents)
{
    // With this window as the context object, Qt discards the queued call if the window is
    // destroyed first. The lambda owns the list, since the caller's is gone by then.
    QMetaObject::invokeMethod(
        this,
        [this, documents = std::move(documents)] {
            OpenDocumentArguments(*m_workspace, documents);
        },
        Qt::QueuedConnection);
}

void mdiParent::RecoverLater(std::vector<documents::AbandonedFolder> folders,
                             std::vector<DocumentArgument> arguments)
{
    // Shared, since the locks they hold cannot be copied into the queued call.
    auto held = std::make_shared<std::vector<documents::AbandonedFolder>>(std::move(folders));
    QMetaObject::invokeMethod(
        this,
        [this, held, arguments = std::move(arguments)] {
            // Load comes here only with folders taken through a keeper, so m_keeper is set. The
            // call runs once, so the folders can be moved out of the shared vector.
            const bool recovered
                = !documents::OfferRecovery(*m_workspace, *m_keeper, std::move(*held)).empty();
            // Named documents open whether or not anything was recovered. With none named, a
            // recovered document stands in for the untitled one, which is made only if nothing
            // came back.
            if (!arguments.empty())
                OpenDocumentArguments(*m_workspace, arguments);
            else if (!recovered)
                m_workspace->NewDocument();
        },
        Qt::QueuedConnection);
}

} // namespace shell
