// The document text box. The box holds UTF-8 in which every character is one Windows-1252
// character; positions are mapped through Scintilla's UTF-16 line index, never by counting from
// the start, so the box stays fast on documents of many megabytes.
#include "platform/DocumentTextBox.h"

#include "core/Windows1252.h"
#include "platform/DocumentTextBoxAccessible.h"
#include "platform/InsertedText.h"
#include "platform/PlainTextBoxKeys.h"
#include "platform/ReplacedInput.h"
#include "platform/SystemColors.h"

#include <QAccessible>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

constexpr int Utf16Index = QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16;

// Only the modifications we act on are reported. Leaving out SC_MOD_INSERTTEXT and
// SC_MOD_DELETETEXT keeps QScintilla's own accessibility code, which counts characters from the
// start of the document on each of them, from running on every keystroke. (SC_MOD_INSERTCHECK
// would not help to filter input: QScintilla hands it on without the text.)
constexpr unsigned long ReportedModifications
    = QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE;

QString ToQString(const std::string &text)
{
    const std::u16string units = core::ToUtf16(text);
    return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
}

QString Sanitized(const QString &text)
{
    return ToQString(InsertedText(text));
}

} // namespace

DocumentTextBox::DocumentTextBox(QWidget *parent)
    : QsciScintilla(parent)
{
    setObjectName("txtEdit");
    Configure();
    KeepPlainTextBoxKeys(*standardCommands());
    connect(
        this,
        &QsciScintillaBase::SCN_MODIFIED,
        this,
        [this](int position, int type, const char *text, int length, int, int, int, int, int, int) {
            OnModified(position, type, text, length);
        });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if ((updated & SC_UPDATE_SELECTION) != 0 && QAccessible::isActive())
            AnnounceCaret(*this);
    });
    // Qt asks the most recently installed factory first, so ours must come after the one that
    // the first QScintilla widget installed, which is now.
    InstallDocumentTextBoxAccessibility();
}

void DocumentTextBox::Configure()
{
    setUtf8(true);
    setEolMode(EolWindows);
    setWrapMode(WrapWord);
    // QScintilla keeps the layout of every line once it wraps, and invalidates them all on each
    // keystroke: 30 ms a key and hundreds of megabytes on a million-line document. A page of
    // layouts is all that painting needs.
    SendScintilla(SCI_SETLAYOUTCACHE, static_cast<unsigned long>(SC_CACHE_PAGE));
    // Visible annotations make every insertion lay out each line it inserts: a 50 MB load would
    // wrap the whole document before it returns. A text box has no annotations.
    SendScintilla(SCI_ANNOTATIONSETVISIBLE, static_cast<unsigned long>(ANNOTATION_HIDDEN));
    SendScintilla(SCI_SETHSCROLLBAR, 0UL);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (int margin = 0; margin < 5; ++margin)
        setMarginWidth(margin, 0);
    SendScintilla(SCI_SETMODEVENTMASK, ReportedModifications);
    SendScintilla(SCI_ALLOCATELINECHARACTERINDEX, static_cast<unsigned long>(Utf16Index));
    SendScintilla(SCI_SETMULTIPLESELECTION, 0UL);
    SendScintilla(SCI_SETMOUSESELECTIONRECTANGULARSWITCH, 0UL);
    // A rectangle selection does not exist in a plain text box; the Super key is the least
    // likely to be held while dragging.
    SendScintilla(SCI_SETRECTANGULARSELECTIONMODIFIER, static_cast<unsigned long>(SCMOD_SUPER));
    ApplyFont();
    ApplyColors();
}

// --- positions -----------------------------------------------------------------------------

long DocumentTextBox::BytePosition(std::size_t character) const
{
    const long line = SendScintilla(SCI_LINEFROMINDEXPOSITION, character, Utf16Index);
    const long lineByte = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long lineCharacter
        = SendScintilla(SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line), Utf16Index);
    const auto offset = static_cast<long>(character) - lineCharacter;
    if (offset <= 0)
        return lineByte;
    return SendScintilla(
        SCI_POSITIONRELATIVECODEUNITS, static_cast<unsigned long>(lineByte), offset);
}

std::size_t DocumentTextBox::CharacterPosition(long byte) const
{
    const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(byte));
    const long lineByte = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long lineCharacter
        = SendScintilla(SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line), Utf16Index);
    const long inLine
        = SendScintilla(SCI_COUNTCODEUNITS, static_cast<unsigned long>(lineByte), byte);
    return static_cast<std::size_t>(lineCharacter + inLine);
}

std::size_t DocumentTextBox::Length() const
{
    return CharacterPosition(SendScintilla(SCI_GETLENGTH));
}

// --- text ----------------------------------------------------------------------------------

std::string DocumentTextBox::Text() const
{
    const long length = SendScintilla(SCI_GETLENGTH);
    const auto *bytes = static_cast<const char *>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return core::FromUtf8(std::string_view(bytes, static_cast<std::size_t>(length)));
}

bool DocumentTextBox::BytesEqual(long start, long end, const std::string &utf8) const
{
    if (static_cast<std::size_t>(end - start) != utf8.size())
        return false;
    if (utf8.empty())
        return true;
    const auto pointer
        = SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start);
    const auto *bytes = reinterpret_cast<const char *>(static_cast<std::intptr_t>(pointer));
    return std::memcmp(bytes, utf8.data(), utf8.size()) == 0;
}

void DocumentTextBox::ReplaceBytes(long start, long end, const std::string &utf8)
{
    ++m_programEdits;
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(start), end);
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(utf8.size()), utf8.data());
    SendScintilla(SCI_ENDUNDOACTION);
    --m_programEdits;
    AnnouncePendingInsertion();
}

void DocumentTextBox::SetText(const std::string &text)
{
    const std::string utf8 = core::ToUtf8(text);
    const long length = SendScintilla(SCI_GETLENGTH);
    const bool changed = !BytesEqual(0, length, utf8);
    if (changed)
        ReplaceBytes(0, length, utf8);
    SendScintilla(SCI_SETSEL, 0UL, 0L);
    if (changed)
        NotifyChange();
}

void DocumentTextBox::LoadText(const std::string &text)
{
    const std::string utf8 = core::ToUtf8(text);
    ++m_programEdits;
    // A load keeps no undo record: it is not undoable, and a copy of a large file in the undo
    // history would double the memory it takes.
    SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
    SendScintilla(SCI_CLEARALL);
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(utf8.size()), utf8.data());
    SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    // The caret is at 0 since SCI_CLEARALL. Setting it again would lay out the first line at
    // once, and a line of many megabytes takes seconds: leave that to the first paint.
    --m_programEdits;
    AnnouncePendingInsertion();
}

std::size_t DocumentTextBox::SelStart() const
{
    return CharacterPosition(SendScintilla(SCI_GETSELECTIONSTART));
}

void DocumentTextBox::SetSelStart(std::size_t start)
{
    const long byte = BytePosition(std::min(start, Length()));
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(byte), byte);
}

std::size_t DocumentTextBox::SelLength() const
{
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    if (start == end)
        return 0;
    return CharacterPosition(end) - CharacterPosition(start);
}

void DocumentTextBox::SetSelLength(std::size_t length)
{
    const std::size_t start = SelStart();
    const std::size_t end = start + std::min(length, Length() - start);
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(BytePosition(start)), BytePosition(end));
}

std::string DocumentTextBox::SelText() const
{
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    if (start == end)
        return {};
    const auto pointer
        = SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start);
    const auto *bytes = reinterpret_cast<const char *>(static_cast<std::intptr_t>(pointer));
    return core::FromUtf8(std::string_view(bytes, static_cast<std::size_t>(end - start)));
}

void DocumentTextBox::SetSelText(const std::string &text)
{
    const std::string utf8 = core::ToUtf8(text);
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    const bool changed = !BytesEqual(start, end, utf8);
    if (changed)
        ReplaceBytes(start, end, utf8);
    const long caret = start + static_cast<long>(utf8.size());
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(caret), caret);
    if (changed)
        NotifyChange();
}

bool DocumentTextBox::IsOverwriting() const
{
    return SendScintilla(SCI_GETOVERTYPE) != 0;
}

// --- user edits ----------------------------------------------------------------------------

void DocumentTextBox::OnModified(int position, int type, const char *, int length)
{
    if ((type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)) == 0)
        return;
    if (QAccessible::isActive()) {
        // An insertion is announced once its text is in the box.
        AnnouncePendingInsertion();
        if ((type & SC_MOD_BEFOREDELETE) != 0)
            AnnounceRemoval(*this, position, length);
        else
            m_pendingInsertion = {position, length};
    }
    if (m_programEdits == 0)
        NoteUserEdit();
}

void DocumentTextBox::AnnouncePendingInsertion()
{
    if (m_pendingInsertion.second == 0)
        return;
    AnnounceInsertion(*this, m_pendingInsertion.first, m_pendingInsertion.second);
    m_pendingInsertion = {0, 0};
}

// One user action (a key, a paste, a drop, an undo) may make several modifications; Change is
// reported once, when the event that made them has been handled. An edit outside any event of
// the box is reported from the event loop.
void DocumentTextBox::NoteUserEdit()
{
    m_userEditPending = true;
    if (m_eventDepth > 0 || m_flushQueued)
        return;
    m_flushQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_flushQueued = false;
            FlushUserEdit();
        },
        Qt::QueuedConnection);
}

void DocumentTextBox::FlushUserEdit()
{
    AnnouncePendingInsertion();
    if (!m_userEditPending)
        return;
    m_userEditPending = false;
    NotifyChange();
}

bool DocumentTextBox::event(QEvent *e)
{
    ++m_eventDepth;
    const bool handled = QsciScintilla::event(e);
    if (--m_eventDepth == 0)
        FlushUserEdit();
    return handled;
}

bool DocumentTextBox::viewportEvent(QEvent *e)
{
    ++m_eventDepth;
    const bool handled = QsciScintilla::viewportEvent(e);
    if (--m_eventDepth == 0)
        FlushUserEdit();
    return handled;
}

// What the user types, pastes or drops becomes Windows-1252 characters as it enters, so what
// the box shows is what will be saved.
QByteArray DocumentTextBox::fromMimeData(const QMimeData *source, bool &rectangular) const
{
    const QByteArray utf8 = QsciScintilla::fromMimeData(source, rectangular);
    rectangular = false;
    return QByteArray::fromStdString(core::ToUtf8(InsertedText(QString::fromUtf8(utf8))));
}

void DocumentTextBox::inputMethodEvent(QInputMethodEvent *e)
{
    const QString commit = Sanitized(e->commitString());
    if (commit == e->commitString()) {
        QsciScintilla::inputMethodEvent(e);
        return;
    }
    const auto sanitized = WithCommitString(*e, commit);
    QsciScintilla::inputMethodEvent(sanitized.get());
    e->setAccepted(sanitized->isAccepted());
}

void DocumentTextBox::keyPressEvent(QKeyEvent *e)
{
    // Tab types a tab character, as in a text box; Scintilla's own Tab would indent lines.
    const auto modifiers = e->modifiers() & ~Qt::KeypadModifier;
    if (e->key() == Qt::Key_Tab && modifiers == Qt::NoModifier && !isReadOnly()) {
        SendScintilla(SCI_REPLACESEL, "\t");
        return;
    }
    const QString text = Sanitized(e->text());
    if (text == e->text()) {
        QsciScintilla::keyPressEvent(e);
        return;
    }
    QKeyEvent sanitized = WithText(*e, text);
    QsciScintilla::keyPressEvent(&sanitized);
    e->setAccepted(sanitized.isAccepted());
}

// --- focus, colours and font ---------------------------------------------------------------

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

core::Color DocumentTextBox::BackColor() const
{
    return m_backColor;
}

void DocumentTextBox::SetBackColor(core::Color color)
{
    m_backColor = color;
    ApplyColors();
}

core::Color DocumentTextBox::ForeColor() const
{
    return m_foreColor;
}

void DocumentTextBox::SetForeColor(core::Color color)
{
    m_foreColor = color;
    ApplyColors();
}

core::FontRecord DocumentTextBox::Font() const
{
    return m_font;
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
    SendScintilla(SCI_STYLESETBACK, static_cast<unsigned long>(STYLE_DEFAULT), back);
    SendScintilla(SCI_STYLESETFORE, static_cast<unsigned long>(STYLE_DEFAULT), fore);
    SendScintilla(SCI_STYLESETBACK, 0UL, back);
    SendScintilla(SCI_STYLESETFORE, 0UL, fore);
    SendScintilla(SCI_SETCARETFORE, fore);
}

void DocumentTextBox::ApplyFont()
{
    const QByteArray name = QString::fromStdString(m_font.Name).toUtf8();
    const auto hundredths = static_cast<long>(std::lround(m_font.Size * 100.0f));
    for (const unsigned long style : {static_cast<unsigned long>(STYLE_DEFAULT), 0UL}) {
        SendScintilla(SCI_STYLESETFONT, style, name.constData());
        SendScintilla(SCI_STYLESETSIZEFRACTIONAL, style, hundredths);
        SendScintilla(SCI_STYLESETBOLD, style, static_cast<long>(m_font.Bold));
        SendScintilla(SCI_STYLESETITALIC, style, static_cast<long>(m_font.Italic));
    }
}

void DocumentTextBox::changeEvent(QEvent *e)
{
    QsciScintilla::changeEvent(e);
    // System colours follow a change of the desktop's theme.
    if (e->type() == QEvent::PaletteChange)
        ApplyColors();
}

} // namespace platform
