// The document text box as an EditBuffer: every operation is the document's, so a command runs
// the same on the box as on any other buffer; the box follows each change with its rows.
#include "platform/DocumentTextBox.h"

#include "platform/DocumentTextBoxAccessible.h"
#include "platform/SystemColors.h"

#include <QAccessible>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <utility>

namespace platform {

DocumentTextBox::DocumentTextBox(QWidget *parent)
    : DocumentTextBox(std::make_shared<FontAdvancesCache>(), parent)
{}

DocumentTextBox::DocumentTextBox(std::shared_ptr<FontAdvancesCache> fonts, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_document(core::TextFormat{})
    , m_layout(m_document)
    , m_fonts(std::move(fonts))
    , m_mouse(*this)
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
    m_document.SetChangeHandler([this] {
        FollowEdit();
        NotifyChange();
    });
    m_document.SetFocusHandler([this] {
        for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
            if (auto *sub = qobject_cast<QMdiSubWindow *>(w)) {
                if (QMdiArea *area = sub->mdiArea())
                    area->setActiveSubWindow(sub);
                break;
            }
        }
        window()->activateWindow();
        setFocus(Qt::OtherFocusReason);
    });
    m_document.SetDisplayHandler([this] {
        ApplyFont();
        ApplyColors();
    });
    ApplyFont();
    ApplyColors();
    InstallDocumentTextBoxAccessibility();
}

DocumentTextBox::~DocumentTextBox()
{
    // The document outlives nothing that listens to it.
    m_document.SetEditHandler(nullptr);
    m_document.SetChangeHandler(nullptr);
}

// --- text ----------------------------------------------------------------------------------

std::string DocumentTextBox::Text() const
{
    return m_document.Text();
}

std::string_view DocumentTextBox::TextView()
{
    return m_document.TextView();
}

void DocumentTextBox::SetText(const std::string &text)
{
    const Selection before = CurrentSelection();
    m_document.SetText(text);
    AfterSelection(before);
}

void DocumentTextBox::LoadText(std::string &&text)
{
    LoadText(std::move(text), core::TextFormat{.encoding = core::TextEncoding::Windows1252});
}

void DocumentTextBox::LoadText(std::string &&text, const core::TextFormat &format)
{
    const Selection before = CurrentSelection();
    m_document.Load(std::move(text), format);
    m_topPosition = 0;
    FollowEdit();
    AfterSelection(before);
}

std::size_t DocumentTextBox::Length() const
{
    return m_document.Length();
}

std::size_t DocumentTextBox::SelStart() const
{
    return m_document.SelStart();
}

void DocumentTextBox::SetSelStart(std::size_t start)
{
    const Selection before = CurrentSelection();
    m_document.SetSelStart(start);
    AfterSelection(before);
}

std::size_t DocumentTextBox::SelLength() const
{
    return m_document.SelLength();
}

void DocumentTextBox::SetSelLength(std::size_t length)
{
    const Selection before = CurrentSelection();
    m_document.SetSelLength(length);
    AfterSelection(before);
}

std::string DocumentTextBox::SelText() const
{
    return m_document.SelText();
}

void DocumentTextBox::SetSelText(const std::string &text)
{
    const Selection before = CurrentSelection();
    m_document.SetSelText(text);
    AfterSelection(before);
}

void DocumentTextBox::SetFocus()
{
    m_document.SetFocus();
}

// --- colours and font ------------------------------------------------------------------------

core::Color DocumentTextBox::BackColor() const
{
    return m_document.BackColor();
}

void DocumentTextBox::SetBackColor(core::Color color)
{
    m_document.SetBackColor(color);
}

core::Color DocumentTextBox::ForeColor() const
{
    return m_document.ForeColor();
}

void DocumentTextBox::SetForeColor(core::Color color)
{
    m_document.SetForeColor(color);
}

core::FontRecord DocumentTextBox::Font() const
{
    return m_document.Font();
}

void DocumentTextBox::SetFontName(const std::string &name)
{
    m_document.SetFontName(name);
}

void DocumentTextBox::SetFontBold(bool bold)
{
    m_document.SetFontBold(bold);
}

void DocumentTextBox::SetFontItalic(bool italic)
{
    m_document.SetFontItalic(italic);
}

void DocumentTextBox::SetFontSize(float points)
{
    m_document.SetFontSize(points);
}

void DocumentTextBox::ApplyColors()
{
    const QColor back = ToQColor(m_document.BackColor(), palette());
    const QColor fore = ToQColor(m_document.ForeColor(), palette());
    if (back == m_back && fore == m_fore)
        return;
    m_back = back;
    m_fore = fore;
    viewport()->update();
}

void DocumentTextBox::ApplyFont()
{
    const QFont font = ViewFont(m_document.Font());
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
