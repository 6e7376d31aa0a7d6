// The Edit menu on the real text box and the system clipboard.
#include "MainWindowFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace {

// Triggers the Edit menu's items by name and compares the active document's text, selection and
// changed flag with the clipboard. The application has one clipboard, which outlives a single
// test, so a test that depends on its earlier content sets that content itself. The paste tests
// are driven by tables, because the result depends on the document's encoding and line-break style
// as well as on the clipboard.
QClipboard &Clipboard()
{
    return *QGuiApplication::clipboard();
}

using EditCommandsTest = MainWindowFixture;

TEST_F(EditCommandsTest, CutPutsTheSelectionOnTheClipboardThenRemovesIt)
{
    // Byte 0x80 is the euro sign in Windows-1252 but is not valid UTF-8 on its own, so the
    // encoding has to be set first.
    UseWindows1252();
    // Offsets count from 0, and CR and LF count as one character each: 3 to 8 are cut, which
    // leaves "Hel" and "ro".
    Select("Hello\r\n\x80uro", 3, 6); // "lo", CR LF, the euro sign and "u"
    Trigger("mnuCut");
    EXPECT_EQ(Clipboard().text(), QString::fromUtf8("lo\r\n€u"));
    EXPECT_EQ(ActiveBox().Document().Text(), "Helro");
    EXPECT_EQ(ActiveBox().Document().SelStart(), 3u);
    EXPECT_EQ(ActiveBox().Document().SelLength(), 0u);
    EXPECT_TRUE(Active().IsChanged());
}

TEST_F(EditCommandsTest, CutKeepsTheTextWhenTheClipboardDoesNotTakeIt)
{
    Clipboard().setText("held before");
    // With the clipboard refusing, removing the selection would lose "ell" from both places.
    system.clipboardTakesText = false;
    Select("Hello", 1, 3);
    // Cleared after the set-up, so that the check below sees only what Cut did.
    Active().SetIsChanged(false);
    Trigger("mnuCut");
    EXPECT_EQ(ActiveBox().Document().Text(), "Hello");
    EXPECT_FALSE(Active().IsChanged());
    ASSERT_EQ(system.messages.size(), 1u);
    EXPECT_EQ(system.messages[0].style, platform::ExclamationOk);
    EXPECT_EQ(Clipboard().text(), "held before");
}

TEST_F(EditCommandsTest, CopyAndCutWithNoSelectionPutAnEmptyText)
{
    for (const char *item : {"mnuCopy", "mnuCut"}) {
        SCOPED_TRACE(item);
        // Set again for each item, since the first one has already replaced it with the empty
        // text.
        Clipboard().setText("old");
        Select("abc", 1, 0);
        Active().SetIsChanged(false);
        Trigger(item);
        EXPECT_EQ(Clipboard().text(), "");
        EXPECT_EQ(ActiveBox().Document().Text(), "abc");
        EXPECT_FALSE(Active().IsChanged());
    }
}

TEST_F(EditCommandsTest, CopyLeavesTheDocumentAsItWas)
{
    Select("abcdef", 2, 3);
    Active().SetIsChanged(false);
    Trigger("mnuCopy");
    EXPECT_EQ(Clipboard().text(), "cde");
    EXPECT_EQ(ActiveBox().Document().SelStart(), 2u);
    EXPECT_EQ(ActiveBox().Document().SelLength(), 3u);
    EXPECT_FALSE(Active().IsChanged());
}

// The clipboard side is Unicode; the inserted side is the bytes expected in the Windows-1252
// document.
struct PasteRow
{
    const char *name;
    QString clipboard;
    std::string inserted;
};

class PasteTest : public MainWindowFixture, public ::testing::WithParamInterface<PasteRow>
{
};

TEST_P(PasteTest, ReplacesTheSelectionWithTheClipboardsTextInAWindows1252Document)
{
    Clipboard().setText(GetParam().clipboard);
    UseWindows1252();
    Select("[old]", 1, 3);
    Trigger("mnuPaste");
    const std::string &inserted = GetParam().inserted;
    EXPECT_EQ(ActiveBox().Document().Text(), "[" + inserted + "]");
    // The caret ends behind the pasted text. One byte is one character here, so the byte count
    // serves: the line-end row inserts 14 and gives 15.
    EXPECT_EQ(ActiveBox().Document().SelStart(), 1 + inserted.size());
    EXPECT_EQ(ActiveBox().Document().SelLength(), 0u);
}

// In the line-end row CR LF is one break, but LF followed by CR is two. The emoji takes two UTF-16
// units in the QString and must still give a single question mark.
INSTANTIATE_TEST_SUITE_P(
    Clipboards,
    PasteTest,
    ::testing::Values(
        PasteRow{"Plain", "new", "new"},
        PasteRow{"LineEndsOfEveryKindBecomeCrLf", "a\nb\rc\r\nd\n\r", "a\r\nb\r\nc\r\nd\r\n\r\n"},
        PasteRow{"CodePageCharactersKept", QString::fromUtf8("é€ÿ"), "\xE9\x80\xFF"},
        PasteRow{"OthersBecomeOneQuestionMarkEach", QString::fromUtf8("α😀b"), "??b"},
        PasteRow{"Empty", "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// A new document is UTF-8: every character enters as itself, and copies give it back; an LF
// document takes every line end as LF.
TEST_F(EditCommandsTest, PasteAndCopyInAUtf8DocumentKeepEveryCharacter)
{
    const struct
    {
        const char *name;
        core::TextFormat format;
        QString clipboard;
        std::string inserted;
        // Selection offsets count characters, not bytes: the first row has 3 characters in 7
        // bytes, the last 6 in 7.
        std::size_t characters;
    } cases[]{
        {"outside Windows-1252",
         {},
         QString::fromUtf8("\u03B1\U0001F600b"),
         "\xCE\xB1\xF0\x9F\x98\x80"
         "b",
         3},
        {"CR LF document", {}, "a\nb\rc", "a\r\nb\r\nc", 7},
        {"LF document",
         {.lineBreaks = core::LineBreakStyle::Lf},
         QString::fromUtf8("a\r\nb\r\u00E9\n"),
         "a\nb\n\xC3\xA9\n",
         6},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        ActiveBox().LoadText("[old]", row.format);
        ActiveBox().Document().SetSelStart(1);
        ActiveBox().Document().SetSelLength(3);
        Clipboard().setText(row.clipboard);
        Trigger("mnuPaste");
        EXPECT_EQ(ActiveBox().Document().Text(), "[" + row.inserted + "]");
        EXPECT_EQ(ActiveBox().Document().SelStart(), 1 + row.characters);

        // Emptied so that the check after Copy cannot pass on the text left from the paste.
        Clipboard().clear();
        ActiveBox().Document().SetSelStart(1);
        ActiveBox().Document().SetSelLength(row.characters);
        Trigger("mnuCopy");
        // Compared with the inserted text, not the row's clipboard: line ends come back in the
        // document's style.
        EXPECT_EQ(Clipboard().text().toStdString(), row.inserted);
    }
}

TEST_F(EditCommandsTest, PasteOfAPictureOnlyRemovesTheSelection)
{
    // The clipboard takes ownership in setMimeData, so the test does not delete it.
    auto *data = new QMimeData;
    data->setImageData(QImage(4, 4, QImage::Format_RGB32));
    Clipboard().setMimeData(data);
    Select("abc", 0, 2);
    Trigger("mnuPaste");
    EXPECT_EQ(ActiveBox().Document().Text(), "c");
}

TEST_F(EditCommandsTest, TextCutInOneDocumentPastesIntoAnother)
{
    Select("one two", 4, 3);
    Trigger("mnuCut");
    // The new document becomes the active one, so the paste and the check below both go to it.
    Trigger("mnuNewFile");
    Trigger("mnuPaste");
    EXPECT_EQ(ActiveBox().Document().Text(), "two");
}

TEST_F(EditCommandsTest, DeleteRemovesOnlyTheSelection)
{
    Clipboard().setText("untouched");
    Select("abcdef", 1, 2);
    Trigger("mnuDelete");
    EXPECT_EQ(ActiveBox().Document().Text(), "adef");
    EXPECT_EQ(ActiveBox().Document().SelStart(), 1u);
    EXPECT_EQ(Clipboard().text(), "untouched");
}

TEST_F(EditCommandsTest, SelectAllSelectsEveryCharacter)
{
    for (const std::string text : {"", "ab\r\ncd"}) {
        SCOPED_TRACE(text);
        // Starting with the caret at the end means that a start of 0 can only come from Select
        // All. The text is ASCII, so its size is also its character count: 6, with CR and LF
        // counted separately.
        Select(text, text.size(), 0);
        Trigger("mnuSelectAll");
        EXPECT_EQ(ActiveBox().Document().SelStart(), 0u);
        EXPECT_EQ(ActiveBox().Document().SelLength(), text.size());
    }
}

TEST_F(EditCommandsTest, DoNothingWithoutADocument)
{
    CloseAllDocuments();
    OpenToolDialog("frmFind");
    Clipboard().setText("kept");
    for (const char *item : {"mnuCut", "mnuCopy", "mnuPaste", "mnuDelete", "mnuSelectAll"})
        Trigger(item);
    // Cut and Copy with an empty selection put an empty text; without a document they must not
    // touch the clipboard.
    EXPECT_EQ(Clipboard().text(), "kept");
    EXPECT_TRUE(Workspace().Documents().empty());
    EXPECT_TRUE(system.messages.empty());
}

} // namespace
