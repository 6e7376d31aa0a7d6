// The Insert Character dialog. Whatever the box holds at Insert goes in, collected or typed.
#include "dialogs/frmInsChar.h"

#include "core/CharacterSets.h"
#include "dialogs/ActiveDocumentText.h"
#include "dialogs/ToolDialogSetup.h"
#include "platform/QtText.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace dialogs {

namespace {

// Fills a list with one row per character. The row's text is itself the value that Collect appends
// later, so a row must hold nothing but the character to insert.
QListWidget *AddCharacterList(QWidget &parent,
                              const char *name,
                              QRect twips,
                              std::span<const std::string_view> characters)
{
    auto *list = AddControl<QListWidget>(parent, name, twips);
    QFont font("Courier New");
    font.setPointSizeF(8.25);
    list->setFont(font);
    for (std::string_view character : characters)
        list->addItem(platform::ToQString(character));
    return list;
}

} // namespace

// Both lists are wired to the same Collect, which needs no hint of the list because the clicked
// item carries its text. Clear goes straight to the line edit's own slot.
frmInsChar::frmInsChar(documents::Workspace &workspace)
    : m_workspace(workspace)
{
    SetUpToolDialog(*this, workspace, {"Insert Character", {4200, 3795, 3270, 1725}, false, false});
    QListWidget *letters
        = AddCharacterList(*this, "lstChar1", {120, 120, 735, 1110}, core::LetterCharacters());
    QListWidget *symbols
        = AddCharacterList(*this, "lstChar2", {2400, 120, 735, 1110}, core::SymbolCharacters());
    auto *clear = AddButton(*this, "cmdClear", "Clear", {1080, 600, 1095, 255});
    m_txtChar = AddControl<QLineEdit>(*this, "txtChar", {120, 1320, 3015, 285});
    auto *insert = AddButton(*this, "cmdInsert", "Insert", {1080, 120, 1095, 375});
    insert->setDefault(true);
    auto *cancel = AddButton(*this, "cmdCancel", "Cancel", {1080, 960, 1095, 255});
    SetTabOrder({letters, symbols, clear, m_txtChar, insert, cancel});

    connect(letters, &QListWidget::itemDoubleClicked, this, &frmInsChar::Collect);
    connect(symbols, &QListWidget::itemDoubleClicked, this, &frmInsChar::Collect);
    connect(clear, &QPushButton::clicked, m_txtChar, &QLineEdit::clear);
    connect(insert, &QPushButton::clicked, this, &frmInsChar::Insert);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    letters->setFocus();
}

void frmInsChar::Collect(const QListWidgetItem *item)
{
    // The character goes to the end of the box, wherever the cursor stands, and typed text stays:
    // "ab" and a double-click on "x" give "abx". setText also moves the cursor to the end and
    // drops the undo history.
    m_txtChar->setText(m_txtChar->text() + item->text());
}

void frmInsChar::Insert()
{
    // A false result keeps the dialog open, so the collected characters are not lost.
    if (InsertIntoActiveDocument(m_workspace, m_txtChar->text()))
        close();
}

} // namespace dialogs
