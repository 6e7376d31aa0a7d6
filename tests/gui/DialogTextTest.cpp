// What the tool dialogs' boxes hand to a document: every character as itself into a UTF-8
// document, "?" for one outside Windows-1252 into a Windows-1252 document, line breaks as the
// document's; positions and counts in characters (code points).
#include "DialogFixture.h"
#include "core/CharacterSets.h"
#include "dialogs/MultiLineTextBox.h"
#include "shell/ToolDialogCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

using core::TextEncoding;
using core::TextFormat;

namespace {

// A format with nothing set is UTF-8 with CR LF. The two below each change one field of that
// default.
const TextFormat Utf8{};
const TextFormat Utf8Lf{.lineBreaks = core::LineBreakStyle::Lf};
const TextFormat Cp1252{.encoding = TextEncoding::Windows1252};

using DialogTextTest = DialogFixture;

// Typed, pasted, composed or assigned, a character stays itself in the box.
TEST_F(DialogTextTest, TheMultiLineBoxKeepsEveryCharacterAndGivesLineBreaksAsCrLf)
{
    // The second character lies outside the 16-bit range and takes two UTF-16 units, so a box that
    // handled units one by one could split it.
    const QString omega = QString::fromUtf8("\u03A9\U0001F600");
    dialogs::MultiLineTextBox box;
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, omega);
    QApplication::sendEvent(&box, &typed);
    // The pasted text has a lone LF and the composed text below ends in a lone CR. Both must come
    // out as CR LF, while the no-break space must not turn into a plain one.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("\u65E5\n\u00A0"));
    box.paste();
    QInputMethodEvent compose;
    compose.setCommitString(QString::fromUtf8("\u05E9\r"));
    QApplication::sendEvent(&box, &compose);
    EXPECT_EQ(box.Text(), QString::fromUtf8("\u03A9\U0001F600\u65E5\r\n\u00A0\u05E9\r\n"));
    // Assigning replaces all that was typed, pasted and composed before.
    box.SetText(omega);
    EXPECT_EQ(box.Text(), omega);
}

// The document is given as raw bytes in its own encoding and the search as Unicode text, so each
// row also tests the conversion between them.
struct FindRow
{
    const char *name;
    std::string document;
    TextFormat format;
    QString search;
    bool caseSensitive;
    std::size_t selStart, selLength; // in characters
    // In each row this is selStart + 2: the character after the first one of the match, counted
    // from 1. A match at 3 gives "5".
    const char *next;                // lblStart afterwards
};

// GoogleTest finds this function by the row's type and prints the name. Without it a failure would
// dump the bytes of the struct.
void PrintTo(const FindRow &row, std::ostream *out)
{
    *out << row.name;
}

class FindTextTest : public DialogFixture, public ::testing::WithParamInterface<FindRow>
{
};

// The dialog must be open before its controls are filled, because the fixture's Find throws when
// the dialog or control is missing. One press of cmdNext then has to select the match in the
// active document.
TEST_P(FindTextTest, FindsTheTextInTheDocumentsEncodingAtItsCharacterPosition)
{
    const FindRow &row = GetParam();
    NewDocumentWith(row.document, row.format);
    shell::ShowFind(*workspace);
    Find<dialogs::MultiLineTextBox>("frmFind", "txtFind")->SetText(row.search);
    (row.caseSensitive ? Find<QAbstractButton>("frmFind", "optTrue")
                       : Find<QAbstractButton>("frmFind", "optFalse"))
        ->click();
    Click("frmFind", "cmdNext");
    EXPECT_TRUE(system.messages.empty());
    EXPECT_EQ(ActiveBox().Document().SelStart(), row.selStart);
    EXPECT_EQ(ActiveBox().Document().SelLength(), row.selLength);
    EXPECT_EQ(LabelText("frmFind", "lblStart"), row.next);
}

// In the first row two four-byte characters and a space come before the match, so it starts at
// character 3 although it is at byte 9. In the LF row the box holds "b\r\nc", but the document's
// own break is one character, so the match is 3 long and not 4.
INSTANTIATE_TEST_SUITE_P(
    Searches,
    FindTextTest,
    ::testing::Values(
        FindRow{"Utf8AfterFourByteCharacters",
                "\xF0\x9F\x98\x80\xF0\x9F\x98\x80 \xCE\xA9mega",
                Utf8,
                QString::fromUtf8("\u03A9m"),
                true,
                3,
                2,
                "5"},
        FindRow{"Utf8FoldedCase",
                "caf\xC3\xA9 \xCF\x89mega",
                Utf8,
                QString::fromUtf8("\u03A9MEGA"),
                false,
                5,
                5,
                "7"},
        FindRow{"LineBreakOfAnLfDocument", "ab\ncd", Utf8Lf, "b\r\nc", true, 1, 3, "3"},
        // The "?" rule of a Windows-1252 document: what has no byte there is searched as "?".
        FindRow{"Windows1252QuestionMark",
                "caf\xE9 ?",
                Cp1252,
                QString::fromUtf8("\u03A9"),
                true,
                5,
                1,
                "7"},
        FindRow{
            "Windows1252Accent", "x\xC9", Cp1252, QString::fromUtf8("\u00E9"), false, 1, 1, "3"}),
    [](const auto &info) { return std::string(info.param.name); });

// Each document holds the letter in both cases. Counting the capital finds 2 without any option
// being set, and replacing the small one with optFalse chosen changes both. The replacement has no
// byte in Windows-1252, so there it goes in as "?".
TEST_F(DialogTextTest, ReplaceAllAndCountOccurrencesTakeTheDocumentsCharacters)
{
    const struct
    {
        const char *name;
        TextFormat format;
        std::string before, after;
    } cases[]{
        {"UTF-8", Utf8, "\xC3\xA9-\xC3\x89", "\xCE\xA9-\xCE\xA9"},
        {"Windows-1252", Cp1252, "\xE9-\xC9", "?-?"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        NewDocumentWith(row.before, row.format);
        shell::ShowCountOcc(*workspace);
        Find<dialogs::MultiLineTextBox>("frmCountOcc", "txtCount")
            ->SetText(QString::fromUtf8("\u00C9"));
        Click("frmCountOcc", "cmdCount");
        EXPECT_EQ(LabelText("frmCountOcc", "lblTotalOcc"), "2");
        // Click also carries out the pending deletion of the closed dialog, so the next case opens
        // a new one.
        Click("frmCountOcc", "cmdCancel");

        shell::ShowReplace(*workspace);
        Find<dialogs::MultiLineTextBox>("frmReplace", "txtFind")
            ->SetText(QString::fromUtf8("\u00E9"));
        Find<dialogs::MultiLineTextBox>("frmReplace", "txtReplace")
            ->SetText(QString::fromUtf8("\u03A9"));
        Find<QAbstractButton>("frmReplace", "optFalse")->click();
        Click("frmReplace", "cmdReplaceAll");
        EXPECT_EQ(ActiveBox().Document().Text(), row.after);
        Click("frmReplace", "cmdCancel");
        system.messages.clear();
    }
}

// The 213 entries go in as their code points; a Windows-1252 document takes their bytes.
TEST_F(DialogTextTest, InsertCharacterPutsEveryEntryInAsItsCodePoint)
{
    // Joins the bytes of both character lists, then decodes them once, so the same entries are at
    // hand as Windows-1252 bytes and as Unicode text.
    std::string windows1252;
    for (const auto characters : {core::LetterCharacters(), core::SymbolCharacters()})
        for (const std::string_view character : characters)
            windows1252 += character;
    const QString all = QString::fromStdU16String(
        core::Utf16FromDocumentText(windows1252, TextEncoding::Windows1252));
    // One UTF-16 unit per entry, so this size is also the number of characters the caret must have
    // moved by at the end.
    ASSERT_EQ(all.size(), 213);
    for (const TextFormat &format : {Utf8, Cp1252}) {
        SCOPED_TRACE(format.encoding == TextEncoding::Utf8 ? "UTF-8" : "Windows-1252");
        NewDocumentWith("", format);
        shell::ShowInsChar(*workspace);
        Find<QLineEdit>("frmInsChar", "txtChar")->setText(all);
        Click("frmInsChar", "cmdInsert");
        EXPECT_EQ(ActiveBox().Document().Text(),
                  format.encoding == TextEncoding::Utf8 ? all.toStdString() : windows1252);
        // The UTF-8 document holds more than 213 bytes by now, but the caret counts characters, so
        // both formats give the same position.
        EXPECT_EQ(ActiveBox().Document().SelStart(), 213u);
    }
}

// Four letters, a space, two wide characters, CR and LF make 9, although the text is 15 bytes and
// 10 UTF-16 units. The two wide characters have no space between them and count as one word.
TEST_F(DialogTextTest, WordAndCharacterCountCountsCodePoints)
{
    NewDocumentWith("caf\xC3\xA9 \xE6\x97\xA5\xF0\x9F\x98\x80\r\n", Utf8);
    shell::ShowCount(*workspace);
    EXPECT_EQ(LabelText("frmCount", "lblChar"), "9");
    EXPECT_EQ(LabelText("frmCount", "lblWords"), "2");
}

} // namespace
