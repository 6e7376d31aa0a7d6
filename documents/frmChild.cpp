// The document window: its text box, caption, changed mark and close prompt.
#include "documents/frmChild.h"

#include "documents/ConfirmClose.h"
#include "platform/DocumentTextBox.h"
#include "platform/Twips.h"

#include <QCloseEvent>
#include <utility>

namespace documents {

namespace {
constexpr int InnerWidthTwips = 4095;
constexpr int InnerHeightTwips = 2880;

// Qt reads "[*]" in a title as the changed-mark placeholder; a doubled one shows as itself.
QString TitleShowingAsGiven(QString caption)
{
    return caption.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}
} // namespace

frmChild::frmChild(platform::WindowSystem &system,
                   const QString &caption,
                   const QIcon &icon,
                   std::shared_ptr<platform::FontAdvancesCache> fonts,
                   QWidget *parent)
    : QMdiSubWindow(parent)
    , m_system(system)
    , m_txtEdit(new platform::DocumentTextBox(std::move(fonts)))
{
    setObjectName(QStringLiteral("frmChild"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(icon);
    // The frame measures its title for every change of its contents: the title comes last.
    setWidget(m_txtEdit);
    SetCaption(caption);
    Document().SetChangeHandler([this] {
        m_isChanged = true;
        emit StatusChanged();
    });
    m_txtEdit->SetSelectionListener([this] { emit StatusChanged(); });
}

core::TextDocument &frmChild::Document() const
{
    return m_txtEdit->Document();
}

void frmChild::SetCaption(const QString &caption)
{
    // What the window knew of a file was of the file its caption named.
    if (caption != m_caption) {
        m_knownFile.reset();
        m_noticedFile.reset();
    }
    m_caption = caption;
    setWindowTitle(TitleShowingAsGiven(caption));
}

void frmChild::SetIsChanged(bool changed)
{
    m_isChanged = changed;
    if (!changed)
        emit ChangedMarkCleared();
    emit StatusChanged();
}

void frmChild::SetKnownFile(const FileIdentity &file)
{
    m_knownFile = file;
    m_noticedFile.reset();
}

// The frame's title bar and borders are its contents margins from the moment it is in an area.
void frmChild::SizeInnerArea()
{
    if (m_sized || isMaximized() || isMinimized())
        return;
    m_sized = true;
    const QSize inner = platform::TwipsToPixels(QSize(InnerWidthTwips, InnerHeightTwips));
    resize(size() + inner - contentsRect().size());
}

void frmChild::showEvent(QShowEvent *event)
{
    QMdiSubWindow::showEvent(event);
    SizeInnerArea();
}

void frmChild::closeEvent(QCloseEvent *event)
{
    if (!ConfirmClose(*this)) {
        event->ignore();
        return;
    }
    emit CloseAccepted();
    QMdiSubWindow::closeEvent(event);
}

bool HasPath(const QString &caption)
{
    return caption.contains(QStringLiteral(":\\")) || caption.startsWith(QLatin1Char('/'));
}

} // namespace documents
