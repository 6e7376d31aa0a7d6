// Open File, Insert Text File and the saves, through the real text box.
#include "documents/DocumentFiles.h"
#include "DocumentsFixture.h"
#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"

#include <QDir>
#include <sys/stat.h>

using documents::frmChild;
using documents::SaveOutcome;

namespace {

// The open and the save dialog are both expected to get exactly this string, so the tests compare
// openFilters and saveFilters with the one constant.
const QString Filter = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*|";

// The bytes run upwards, so LF (10) comes before CR (13) and the two never form a pair. The last
// byte is 0xFF, no line break, so a save of this text is expected to add one.
QByteArray AllByteValues()
{
    QByteArray bytes;
    // The counter is an int because a one-byte counter could never reach 256 and the loop would
    // not end.
    for (int value = 0; value < 256; ++value)
        bytes += static_cast<char>(value);
    return bytes;
}

class DocumentFilesTest : public DocumentsFixture
{
protected:
    // Writes the file first and then opens it, so a second call with the same name replaces the
    // content on disk before it is read. The result is null if the open is refused, which callers
    // have to check before they use the window.
    frmChild *Open(const QString &name, const QByteArray &bytes)
    {
        WriteBytes(PathOf(name), bytes);
        return documents::OpenFileInNewWindow(*workspace, PathOf(name));
    }

    // A folder: it exists but cannot be read as a file.
    QString Unreadable()
    {
        // A folder fails to read for every user, while a file with its read permission taken away
        // could still be read by a privileged one. It also fixes the system's reason, "Is a
        // directory", that the message is compared with.
        QDir(folder.path()).mkdir("folder.txt");
        return PathOf("folder.txt");
    }
};

TEST_F(DocumentFilesTest, OpenAndSaveGiveTheFileBackByteForByte)
{
    // Byte arrays with NUL in them are given their length, here 8, because construction from a
    // plain literal stops at the first NUL and would keep only "a".
    const std::pair<const char *, QByteArray> cases[] = {
        {"every byte value", AllByteValues()},
        {"NUL bytes", QByteArray("a\0b\0\0c\r\n", 8)},
        {"mixed line ends", "crlf\r\nlf\ncr\rend"},
        {"ends with LF", "one\ntwo\n"},
        {"ends with CR LF", "one\r\ntwo\r\n"},
        {"empty", ""},
    };
    for (const auto &[name, bytes] : cases) {
        SCOPED_TRACE(name);
        frmChild *window = Open("a.txt", bytes);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(workspace->ActiveDocument(), window);
        EXPECT_EQ(window->Caption(), PathOf("a.txt"));
        EXPECT_FALSE(window->IsChanged());
        // Compared as bytes before any save, so a loss on loading is told apart from a loss on
        // writing.
        EXPECT_EQ(QByteArray::fromStdString(window->txtEdit().Document().Text()), bytes);

        // Nothing was edited, so the flag is raised by hand; only then does the check after the
        // save show that saving clears it.
        window->SetIsChanged(true);
        ASSERT_EQ(documents::SaveDocument(*window), SaveOutcome::Saved);
        // The one thing a save adds is a final CR LF where the text does not end in a break. A
        // lone LF or CR counts as a break, so "one\ntwo\n" stays as it is, while "cr\rend" gains
        // two bytes and the empty file becomes just CR LF.
        const bool endsWithBreak = bytes.endsWith('\n') || bytes.endsWith('\r');
        EXPECT_EQ(Bytes(PathOf("a.txt")), endsWithBreak ? bytes : bytes + "\r\n");
        EXPECT_FALSE(window->IsChanged());
        EXPECT_TRUE(system.saveFilters.empty()); // a path: no dialog
        window->close();
    }
    EXPECT_TRUE(system.messages.empty());
}

TEST_F(DocumentFilesTest, MissingFileOpensEmptyAndUnreadableOneMakesNoWindow)
{
    frmChild *missing = documents::OpenFileInNewWindow(*workspace, PathOf("new.txt"));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->Caption(), PathOf("new.txt"));
    EXPECT_TRUE(missing->txtEdit().Document().Text().empty());
    // Opening a path that does not exist must not create the file; only a save may do that.
    EXPECT_FALSE(QFile::exists(PathOf("new.txt")));

    const QString path = Unreadable();
    EXPECT_EQ(documents::OpenFileInNewWindow(*workspace, path), nullptr);
    // The count stands at 1 while no document is open, as the test of the cancelled dialog shows.
    // The missing file's window makes it 2, and the refused folder must leave it there.
    EXPECT_EQ(workspace->OpenWindowCount(), 2);
    EXPECT_EQ(workspace->ActiveDocument(), missing);
    ASSERT_EQ(system.messages.size(), 1u);
    EXPECT_EQ(system.messages[0].text, QString("Could not open \"%1\": Is a directory").arg(path));
    EXPECT_EQ(system.messages[0].title, "Open File");
    EXPECT_EQ(system.messages[0].style, 48);
}

TEST_F(DocumentFilesTest, OpenFileUsesTheDialogAndCancelDoesNothing)
{
    WriteBytes(PathOf("a.txt"), "text");
    // The answers are used up in order, one for each dialog: the first call is cancelled, the
    // second gets a path.
    system.openAnswers = {"", PathOf("a.txt")};
    documents::OpenFile(*workspace);
    EXPECT_EQ(workspace->OpenWindowCount(), 1);
    documents::OpenFile(*workspace);
    ASSERT_NE(workspace->ActiveDocument(), nullptr);
    EXPECT_EQ(workspace->ActiveDocument()->txtEdit().Document().Text(), "text");
    // Two entries show that the cancelled call did ask, and that it stopped at the dialog.
    EXPECT_EQ(system.openFilters, (std::vector<QString>{Filter, Filter}));
}

TEST_F(DocumentFilesTest, InsertTextFileReplacesTheSelection)
{
    struct Case
    {
        const char *name;
        // Both count bytes of "abcdef": start 1 with length 3 covers "bcd", and start 6 is the end
        // of the text.
        std::size_t selStart, selLength;
        QByteArray file;
        std::string text;
    } const cases[] = {
        {"at the caret", 2, 0, "XY", "abXYcdef"},
        {"over the selection", 1, 3, "X\r\nY", "aX\r\nYef"},
        {"empty file removes the selection", 1, 3, "", "aef"},
        {"NUL bytes", 6, 0, QByteArray("\0\0", 2), std::string("abcdef\0\0", 8)},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // Each case gets a document of its own, so the change flag and the selection of one case
        // cannot make the next one pass.
        frmChild *window = workspace->NewDocument();
        window->txtEdit().LoadText("abcdef");
        window->txtEdit().Document().SetSelStart(row.selStart);
        window->txtEdit().Document().SetSelLength(row.selLength);
        WriteBytes(PathOf("insert.txt"), row.file);
        system.openAnswers = {PathOf("insert.txt")};

        documents::InsertTextFile(*workspace);

        EXPECT_EQ(window->txtEdit().Document().Text(), row.text);
        // The caret ends behind what was inserted: "X\r\nY" put at 1 is four bytes, so it stands
        // at 5. For the empty file it stays at the start of the removed selection.
        EXPECT_EQ(window->txtEdit().Document().SelStart(), row.selStart + row.file.size());
        EXPECT_EQ(window->txtEdit().Document().SelLength(), 0u);
        EXPECT_TRUE(window->IsChanged());
        // The document does not take over the name of the inserted file, so a later save cannot
        // write over that file by mistake.
        EXPECT_TRUE(window->Caption().startsWith("Untitled"));
    }
}

// The file is read by the rule a document's file is read by, and its characters enter in the
// document's encoding; in an LF document its line breaks become LF.
TEST_F(DocumentFilesTest, InsertTextFileBringsItsCharactersInTheDocumentsEncodingAndBreaks)
{
    // The default format is UTF-8 with CR LF breaks; the cases below rely on both.
    const core::TextFormat utf8;
    const core::TextFormat utf8Lf{.lineBreaks = core::LineBreakStyle::Lf};
    const core::TextFormat cp1252{.encoding = core::TextEncoding::Windows1252};
    // The file's encoding is found from its bytes. "caf\xE9 \x80" is not valid UTF-8, so it is
    // read as Windows-1252, and in a UTF-8 document E9 becomes C3 A9 and 80 becomes E2 82 AC. The
    // byte 81, which has no printable character in Windows-1252, still has to come through
    // unchanged.
    struct Case
    {
        const char *name;
        core::TextFormat format;
        QByteArray file;
        std::string text; // the document's [] with the file between
    } const cases[] = {
        {"UTF-8 into UTF-8, its mark dropped", utf8, "\xEF\xBB\xBF\xCE\xA9", "[\xCE\xA9]"},
        {"Windows-1252 into UTF-8", utf8, "caf\xE9 \x80", "[caf\xC3\xA9 \xE2\x82\xAC]"},
        {"UTF-8 that fits into Windows-1252", cp1252, "caf\xC3\xA9 \xE2\x82\xAC", "[caf\xE9 \x80]"},
        {"Windows-1252 into Windows-1252", cp1252, "\xFF\x81", "[\xFF\x81]"},
        {"CR LF into an LF document", utf8Lf, "a\r\nb\rc\n", "[a\nb\nc\n]"},
        {"a CR LF document keeps the file's breaks", utf8, "a\nb\r\n", "[a\nb\r\n]"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        frmChild *window = workspace->NewDocument();
        window->txtEdit().LoadText("[]", row.format);
        // Position 1 lies between the brackets, so a byte lost or added at either edge of the
        // insertion shows up.
        window->txtEdit().Document().SetSelStart(1);
        WriteBytes(PathOf("insert.txt"), row.file);
        system.openAnswers = {PathOf("insert.txt")};
        documents::InsertTextFile(*workspace);
        EXPECT_EQ(window->txtEdit().Document().Text(), row.text);
        // The inserted file is converted to suit the document, never the other way round.
        EXPECT_EQ(window->txtEdit().Document().Format(), row.format);
        EXPECT_TRUE(window->IsChanged());
    }
    EXPECT_TRUE(system.messages.empty());
}

TEST_F(DocumentFilesTest, InsertTextFileRefusesCharactersAWindows1252DocumentCannotHold)
{
    frmChild *window = workspace->NewDocument();
    window->txtEdit().LoadText("kept", {.encoding = core::TextEncoding::Windows1252});
    WriteBytes(PathOf("omega.txt"), "caf\xC3\xA9\r\n\xCE\xA9mega");
    system.openAnswers = {PathOf("omega.txt")};
    documents::InsertTextFile(*workspace);
    // The refusal covers the whole file: not even the first line, which would fit, is inserted.
    EXPECT_EQ(window->txtEdit().Document().Text(), "kept");
    EXPECT_FALSE(window->IsChanged());
    ASSERT_EQ(system.messages.size(), 1u);
    EXPECT_EQ(system.messages[0].text,
              QString::fromUtf8("The file cannot be inserted into this Windows-1252 document: it "
                                "has no place for the character \u201C\u03A9\u201D (U+03A9) in "
                                "line 2 of the file. Nothing was changed."));
    EXPECT_EQ(system.messages[0].title, "Insert Text File");
    EXPECT_EQ(system.messages[0].style, 48);
}

TEST_F(DocumentFilesTest, InsertTextFileWithoutDocumentCancelledOrUnreadableChangesNothing)
{
    documents::InsertTextFile(*workspace);
    EXPECT_TRUE(system.openFilters.empty()); // no document: not even a dialog

    frmChild *window = workspace->NewDocument();
    window->txtEdit().LoadText("kept");
    system.openAnswers = {"", Unreadable()};
    documents::InsertTextFile(*workspace);
    documents::InsertTextFile(*workspace);
    EXPECT_EQ(system.openFilters, (std::vector<QString>{Filter, Filter}));
    EXPECT_EQ(window->txtEdit().Document().Text(), "kept");
    EXPECT_FALSE(window->IsChanged());
    // Of the two calls only the one with the folder reports anything; cancelling is silent.
    EXPECT_EQ(system.messages.size(), 1u);
}

TEST_F(DocumentFilesTest, SaveAsTakesTheNewPathOnlyOnceWritten)
{
    frmChild *window = Open("old.txt", "old\r\n");
    // The caret is at the start after loading, so the text becomes "new old\r\n". The edit also
    // sets the change flag that the failed saves must leave standing.
    window->txtEdit().Document().SetSelText("new ");
    // One answer for each call below: cancelled, a path whose folder does not exist, and a path
    // that can be written.
    system.saveAnswers = {"", PathOf("missing/x"), PathOf("new")};

    EXPECT_EQ(documents::SaveDocumentAs(*window), SaveOutcome::Cancelled);
    EXPECT_EQ(documents::SaveDocumentAs(*window), SaveOutcome::Failed);
    EXPECT_EQ(window->Caption(), PathOf("old.txt"));
    EXPECT_TRUE(window->IsChanged());
    ASSERT_EQ(system.messages.size(), 1u);
    EXPECT_EQ(system.messages[0].text,
              QString("Could not save \"%1\": No such file or directory").arg(PathOf("missing/x")));
    EXPECT_EQ(system.messages[0].title, "Save File");

    EXPECT_EQ(documents::SaveDocumentAs(*window), SaveOutcome::Saved);
    EXPECT_EQ(window->Caption(), PathOf("new")); // as typed: no extension added
    EXPECT_FALSE(window->IsChanged());
    EXPECT_EQ(Bytes(PathOf("new")), "new old\r\n");
    // Saving under a new name writes only there; the file the document came from keeps its old
    // content.
    EXPECT_EQ(Bytes(PathOf("old.txt")), "old\r\n");
    // All three calls asked, although the caption was a usable path already: unlike SaveDocument,
    // SaveDocumentAs does not skip the dialog.
    EXPECT_EQ(system.saveFilters, (std::vector<QString>(3, Filter)));
}

TEST_F(DocumentFilesTest, SaveAsksForANameOnlyWhereTheCaptionIsNoPath)
{
    // The second caption is a Windows network path, \\server\share\a.txt once unescaped. It does
    // not count as a path here, so the save asks for a name just as it does for an untitled
    // document.
    for (const QString caption : {"Untitled (1)", "\\\\server\\share\\a.txt"}) {
        SCOPED_TRACE(caption.toStdString());
        frmChild *window = workspace->NewDocument();
        window->SetCaption(caption);
        system.saveAnswers = {PathOf("chosen.txt")};
        EXPECT_EQ(documents::SaveDocument(*window), SaveOutcome::Saved);
        EXPECT_EQ(window->Caption(), PathOf("chosen.txt"));
    }
    EXPECT_EQ(system.saveFilters.size(), 2u);
}

// A copy of a file's old content left by a save that did not finish, and one cut short (its
// owner may not read it yet), which holds nothing the file lacks.
TEST_F(DocumentFilesTest, OpenAndSaveNameTheCopyThatAnInterruptedSaveLeft)
{
    // The file itself holds what the interrupted save left, and the complete copy beside it holds
    // the content from before.
    WriteBytes(PathOf("a.txt"), "torn\r\n");
    const QString copy = PathOf(".a.txt.tavelin-copy-1");
    WriteBytes(copy, "old\r\n");
    WriteBytes(PathOf(".a.txt.tavelin-copy-2"), "ol");
    ASSERT_EQ(::chmod(QFile::encodeName(copy).constData(), 0600), 0);
    // Mode 0200 lets the owner write but not read, which marks this copy as unfinished; the
    // complete one above has 0600. The modes are set last because the content has to be written
    // first.
    ASSERT_EQ(::chmod(QFile::encodeName(PathOf(".a.txt.tavelin-copy-2")).constData(), 0200), 0);

    frmChild *window = documents::OpenFileInNewWindow(*workspace, PathOf("a.txt"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(documents::SaveDocument(*window), SaveOutcome::Saved);

    const QString text = QString("A save of \"%1\" was interrupted before it finished. The file's "
                                 "old content is kept in \"%2\".")
                             .arg(PathOf("a.txt"), copy);
    // One message on opening and one on saving, both naming the complete copy. The one cut short
    // is not mentioned.
    ASSERT_EQ(system.messages.size(), 2u);
    for (const auto &[message, title] :
         {std::pair{system.messages[0], "Open File"}, std::pair{system.messages[1], "Save File"}}) {
        EXPECT_EQ(message.text, text);
        EXPECT_EQ(message.title, title);
        // This notice has style 64, while the failures in the other tests have 48.
        EXPECT_EQ(message.style, 64);
    }
    EXPECT_EQ(Bytes(copy), "old\r\n");
    // The complete copy outlives the successful save, since it may be the only place with the old
    // content. The one cut short is gone by then.
    EXPECT_EQ(FolderEntries(), (QStringList{".a.txt.tavelin-copy-1", "a.txt"}));
}

} // namespace
