// The document text box's making, its listeners, its look and its focus. Commands act on the
// document itself; the box follows each change through the document's handlers.
#include "platform/DocumentTextBox.h"

#include "platform/SystemColors.h"

#include <QAccessible>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <mutex>
#include <utility>

namespace platform {

namespace {

QAccessibleInterface *DocumentTextBoxFactory(const QString &className, QObject *object)
{
    if (className != QLatin1String(DocumentTextBox::staticMetaObject.className()))
        return nullptr;
    auto *box = qobject_cast<DocumentTextBox *>(object);
    return box ? new DocumentTextBoxAccessible(box, *box) : nullptr;
}

// Gives every document text box its interface for assistive technology. The factory list is
// Qt's own process-wide registry; ours goes in once.
void InstallAccessibility()
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(DocumentTextBoxFactory); });
}

} // namespace

DocumentTextBox::DocumentTextBox(QWidget *parent)
    : DocumentTextBox(std::make_shared<FontAdvancesCache>(), parent)
{}

DocumentTextBox::DocumentTextBox(std::shared_ptr<FontAdvancesCache> fonts, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_document(core::TextFormat{})
    , m_layout(m_document)
    , m_fonts(std::move(fonts))
    , m_mouse(*this, *this)
{
    setObjectName("txtEdit");
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    // The view paints every pixel of its rows, so Qt need not clear them first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_document.SetEditHandler([this](const core::TextEdit &edit) { OnEdit(edit); });
    m_document.SetEditKeptHandler([this] { FollowEdit(); });
    m_document.SetSelectionHandler([this] { AfterSelection(); });
    ApplyFont();
    ApplyColors();
    InstallAccessibility();
}

DocumentTextBox::~DocumentTextBox()
{
    // The document outlives nothing that listens to it.
    m_document.SetEditHandler(nullptr);
    m_document.SetEditKeptHandler(nullptr);
    m_document.SetSelectionHandler(nullptr);
}

void DocumentTextBox::LoadText(std::string &&text)
{
    LoadText(std::move(text), core::TextFormat{.encoding = core::TextEncoding::Windows1252});
}

void DocumentTextBox::LoadText(std::string &&text, const core::TextFormat &format)
{
    LoadText(core::FileText{std::move(text), format, std::nullopt});
}

void DocumentTextBox::LoadText(core::FileText &&file)
{
    if (file.lines)
        m_document.Load(std::move(file.text), file.format, std::move(*file.lines));
    else
        m_document.Load(std::move(file.text), file.format);
    m_topPosition = 0;
    FollowEdit();
}

void DocumentTextBox::SetFocus()
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w)) {
            if (QMdiArea *area = sub->mdiArea())
                area->setActiveSubWindow(sub);
            break;
        }
    }
    window()->activateWindow();
    setFocus(Qt::OtherFocusReason);
}

// --- colours and font ------------------------------------------------------------------------

void DocumentTextBox::SetBackColor(core::Color color)
{
    m_backColor = color;
    ApplyColors();
}

void DocumentTextBox::SetForeColor(core::Color color)
{
    m_foreColor = color;
    ApplyColors();
}

void DocumentTextBox::SetFontName(const std::string &name)
{
    m_font.Name = name;
    ApplyFont();
}

void DocumentTextBox::SetFontBold(bool bold)
{
    m_font.Bold = bold;
    ApplyFont();
}

void DocumentTextBox::SetFontItalic(bool italic)
{
    m_font.Italic = italic;
    ApplyFont();
}

void DocumentTextBox::SetFontSize(float points)
{
    m_font.Size = points;
    ApplyFont();
}

void DocumentTextBox::ApplyColors()
{
    const QColor back = ToQColor(m_backColor, palette());
    const QColor fore = ToQColor(m_foreColor, palette());
    if (back == m_back && fore == m_fore)
        return;
    m_back = back;
    m_fore = fore;
    viewport()->update();
}

void DocumentTextBox::ApplyFont()
{
    const QFont font = ViewFont(m_font);
    if (m_advances && font == m_viewFont)
        return;
    m_viewFont = font;
    m_advances = m_fonts->Measure(font);
    ApplyMetrics();
}

void DocumentTextBox::changeEvent(QEvent *e)
{
    QAbstractScrollArea::changeEvent(e);
    // System colours follow a change of the desktop's theme, and the highlight with them.
    if (e->type() == QEvent::PaletteChange) {
        m_back = QColor();
        ApplyColors();
    }
}

} // namespace platform
