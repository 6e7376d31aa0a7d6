// A document's file changed, replaced or removed by another program: the question before a save
// writes over it, and the reload offer or notice when the window becomes active again.
#include "DocumentsFixture.h"
#include "MainWindowFixture.h"
#include "documents/DiskChangeQuestions.h"
#include "documents/DocumentFiles.h"
#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"

#include <QDialog>
#include <QFile>
#include <QMdiArea>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

using documents::frmChild;
using documents::SaveOutcome;

namespace {

// Open writes these five bytes afresh each time, so every case starts from the same file.
const QByteArray Original = "one\r\n";

// What the window should find when it looks at its file. Changed leads to a question before a save
// and a message on coming back; Removed leads to the question only.
enum class Seen { Nothing, Changed, Removed };

struct DiskCase
{
    const char *name;
    // Left empty for the window's own save, which DiskChangeTest::Change then carries out itself.
    std::function<void(const QString &path)> change;
    Seen seen;
    // Not compared for a removed file, where the tests expect "<unreadable>", nor for the window's
    // own save.
    QByteArray after; // the file's bytes after the change
};

// A failed assert returns from this function only, and the test that called it goes on. The
// asserts also need the function to return void. The data is flushed when file goes out of scope,
// so the change is on disk once this returns.
void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void Append(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("EXTERNAL EDIT\r\n");
}

// Puts a different file under the same path, as programs do that write a new copy and swap it in.
// The new text is five bytes like the original, so the size alone would not give the change away.
void ReplaceByRename(const QString &path)
{
    const QString other = path + ".new";
    Write(other, "two\r\n");
    // The C function replaces an existing target, whereas QFile::rename refuses to when the new
    // name is taken.
    ASSERT_EQ(
        std::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
}

// Moves only the modification time, 5 seconds ahead, and keeps the access time and the bytes. The
// step is large enough to differ from the old time even where file times are coarse.
void TouchSameContent(const QString &path)
{
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    timespec times[2] = {info.st_atim, info.st_mtim};
    times[1].tv_sec += 5;
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

std::vector<DiskCase> Cases()
{
    return {
        {"appended", Append, Seen::Changed, Original + "EXTERNAL EDIT\r\n"},
        {"replaced by rename", ReplaceByRename, Seen::Changed, "two\r\n"},
        {"removed", [](const QString &path) { QFile::remove(path); }, Seen::Removed, ""},
        // The file's time is what is compared: the same bytes written again count as a change.
        {"touched with the same content", TouchSameContent, Seen::Changed, Original},
        {"our own save", nullptr, Seen::Nothing, {}},
    };
}

// Anything but Removed gives the "changed" wording, so callers must not pass Nothing, for which
// there is no question.
QString SaveQuestion(const QString &path, Seen seen)
{
    return seen == Seen::Removed
               ? QString("The file \"%1\" was removed from the disk since it was opened here. "
                         "Save this document there again?")
                     .arg(path)
               : QString("The file \"%1\" was changed on disk by another program since it was "
                         "opened here. Save this document over it?")
                     .arg(path);
}

class DiskChangeTest : public DocumentsFixture
{
protected:
    // The file opened, and edited when changed is set.
    frmChild &Open(bool changed)
    {
        // Writes the file again even if an earlier case replaced or removed it, so the loops can
        // reuse one path.
        WriteBytes(PathOf("a.txt"), Original);
        frmChild *window = documents::OpenFileInNewWindow(*workspace, PathOf("a.txt"));
        // Throws because GoogleTest's fatal asserts can't be used in a function that returns a
        // value.
        if (!window)
            throw std::logic_error("not opened");
        if (changed) {
            // The caret goes to the end first, so the edited text is Original followed by
            // "mine\r\n", which the tests compare with.
            window->txtEdit().Document().SetSelStart(window->txtEdit().Document().Length());
            window->txtEdit().Document().SetSelText("mine\r\n");
        }
        return *window;
    }

    // The file changed as the case says; "our own save" saves the window first.
    void Change(const DiskCase &diskCase, frmChild &window)
    {
        if (diskCase.change) {
            diskCase.change(PathOf("a.txt"));
            return;
        }
        ASSERT_EQ(documents::SaveDocument(window), SaveOutcome::Saved);
        // The save cleared the flag. Setting it again leaves the window changed, as an edited
        // window is in the other cases.
        window.SetIsChanged(true);
    }
};

// Each outside change is met with No, Cancel and then Yes. The first two must save nothing, and
// Yes must write the window's text, which also brings a removed file back. The window's own save
// is the counter-case: saving again raises no question.
TEST_F(DiskChangeTest, SaveAsksBeforeWritingOverAFileChangedOnDisk)
{
    for (const DiskCase &diskCase : Cases()) {
        SCOPED_TRACE(diskCase.name);
        system.messages.clear();
        frmChild &window = Open(true);
        Change(diskCase, window);
        const QString path = PathOf("a.txt");
        const QByteArray mine = Original + "mine\r\n";
        if (diskCase.seen == Seen::Nothing) {
            EXPECT_EQ(documents::SaveDocument(window), SaveOutcome::Saved);
            EXPECT_TRUE(system.messages.empty());
            EXPECT_EQ(Bytes(path), mine);
        } else {
            // No and Cancel leave the file and the document as they are.
            for (const int answer : {platform::ResultNo, platform::ResultCancel}) {
                // Both refusals have to ask, so a first No must not silence the next save. That is
                // why two messages are expected after the loop.
                system.messageAnswers = {answer};
                EXPECT_EQ(documents::SaveDocument(window), SaveOutcome::Cancelled);
                EXPECT_EQ(Bytes(path),
                          diskCase.seen == Seen::Removed ? "<unreadable>" : diskCase.after);
                EXPECT_TRUE(window.IsChanged());
            }
            ASSERT_EQ(system.messages.size(), 2u);
            EXPECT_EQ(system.messages[0].text, SaveQuestion(path, diskCase.seen));
            EXPECT_EQ(system.messages[0].title, "Save File");
            EXPECT_EQ(system.messages[0].style, 51);
            system.messageAnswers = {platform::ResultYes};
            EXPECT_EQ(documents::SaveDocument(window), SaveOutcome::Saved);
            EXPECT_EQ(Bytes(path), mine);
            EXPECT_FALSE(window.IsChanged());
        }
        // What was saved is what the window knows now: the next save asks nothing.
        system.messages.clear();
        // Marks the window changed without touching the file, so only what the window remembers
        // about the file decides whether it asks.
        window.SetIsChanged(true);
        EXPECT_EQ(documents::SaveDocument(window), SaveOutcome::Saved);
        EXPECT_TRUE(system.messages.empty());
        // The save just before left nothing unsaved, so this close needs no answer queued.
        window.close();
    }
}

// Runs every case with and without unsaved text. The window is told to look twice in a row, and a
// single message afterwards shows that the second look stayed silent.
TEST_F(DiskChangeTest, ComingBackToTheWindowRaisesOneChangeOnce)
{
    for (const bool changed : {false, true}) {
        for (const DiskCase &diskCase : Cases()) {
            SCOPED_TRACE(std::string(diskCase.name) + (changed ? ", changed" : ", unchanged"));
            system.messages.clear();
            frmChild &window = Open(changed);
            Change(diskCase, window);
            // Change leaves the window marked as changed after its own save, so the state this
            // turn is about has to be set again.
            window.SetIsChanged(changed);
            const QString path = PathOf("a.txt");
            documents::NoticeDiskChange(window);
            documents::NoticeDiskChange(window);
            // A removed file gives no message here; only a later save asks about it.
            if (diskCase.seen != Seen::Changed) {
                EXPECT_TRUE(system.messages.empty());
                // Clears the flag so that the close doesn't bring up the save prompt.
                window.SetIsChanged(false);
                window.close();
                continue;
            }
            // Told once when changed; offered once when not, answered No by default, so the
            // text stays either way.
            const QString said
                = changed ? "The file \"%1\" was changed on disk by another program; this window "
                            "still holds your unsaved version."
                          : "The file \"%1\" was changed on disk by another program. Reload it?";
            ASSERT_EQ(system.messages.size(), 1u);
            EXPECT_EQ(system.messages[0].text, said.arg(path));
            EXPECT_EQ(system.messages[0].style, changed ? 48 : 52);
            // Neither message may alter the text: the window keeps its own version, or the
            // original one if it had no edits.
            EXPECT_EQ(QByteArray::fromStdString(window.txtEdit().Document().Text()),
                      changed ? Original + "mine\r\n" : Original);
            window.SetIsChanged(false);
            window.close();
        }
    }
}

// The reload accounts for the first message, and the save after it adds none. The append and the
// changed time then add one each, which makes three.
TEST_F(DiskChangeTest, ReloadReadsTheFileAgainAndAChangeAfterItIsRaisedAgain)
{
    frmChild &window = Open(false);
    Append(PathOf("a.txt"));
    system.messageAnswers = {platform::ResultYes};
    documents::NoticeDiskChange(window);
    EXPECT_EQ(QByteArray::fromStdString(window.txtEdit().Document().Text()),
              Original + "EXTERNAL EDIT\r\n");
    EXPECT_FALSE(window.IsChanged());
    // Reloaded, the file is as the window knows it: a save asks nothing.
    window.SetIsChanged(true);
    EXPECT_EQ(documents::SaveDocument(window), SaveOutcome::Saved);
    ASSERT_EQ(system.messages.size(), 1u);

    // A later change is a new one, raised again after an earlier No.
    Append(PathOf("a.txt"));
    documents::NoticeDiskChange(window);
    // The bytes stay the same here, but the time differs from the one the last message was about,
    // so this counts as a new change.
    TouchSameContent(PathOf("a.txt"));
    documents::NoticeDiskChange(window);
    EXPECT_EQ(system.messages.size(), 3u);
}

// The file as changed is read as an open reads it: its encoding, mark and line breaks decided
// again from its bytes, whatever the window had.
TEST_F(DiskChangeTest, AReloadReadsTheFormatAsAnOpenDoes)
{
    // The window always starts from the plain CR LF text of Original, so a format kept from before
    // the reload would show up as a mismatch.
    struct FormatCase
    {
        const char *name;
        QByteArray after;
        core::TextFormat format;
        const char *text;       // the document's bytes
        // Counted in bytes and without the mark. The first row has 2 + 2 + 2 bytes of text and one
        // LF, so its second line starts at 7, though that is only five characters.
        std::size_t secondLine; // where its second line starts
    };
    using core::LineBreakStyle;
    using core::TextEncoding;
    // The mark is left out of the text and kept as the last field of the format, and plain ASCII
    // is taken as UTF-8.
    const FormatCase cases[] = {
        {"UTF-8, LF",
         "gr\xC3\xBC\xC3\x9F\n",
         {TextEncoding::Utf8, LineBreakStyle::Lf, false},
         "gr\xC3\xBC\xC3\x9F\n",
         7},
        {"UTF-8 with its mark",
         "\xEF\xBB\xBF\xE2\x82\xAC\r\n",
         {TextEncoding::Utf8, LineBreakStyle::CrLf, true},
         "\xE2\x82\xAC\r\n",
         5},
        {"Windows-1252",
         "caf\xE9\r\n",
         {TextEncoding::Windows1252, LineBreakStyle::CrLf, false},
         "caf\xE9\r\n",
         6},
        {"ASCII, LF",
         "two\nlines\n",
         {TextEncoding::Utf8, LineBreakStyle::Lf, false},
         "two\nlines\n",
         4},
    };
    for (const FormatCase &formatCase : cases) {
        SCOPED_TRACE(formatCase.name);
        frmChild &window = Open(false);
        Write(PathOf("a.txt"), formatCase.after);
        system.messageAnswers = {platform::ResultYes};
        documents::NoticeDiskChange(window);
        const core::TextDocument &document = window.txtEdit().Document();
        EXPECT_EQ(document.Text(), formatCase.text);
        EXPECT_EQ(document.Format(), formatCase.format);
        // Each text ends its first line, so a second one must exist before its start can be asked
        // for.
        ASSERT_GE(document.LineCount(), 2u);
        EXPECT_EQ(document.LineStart(1), formatCase.secondLine);
        window.close();
    }
}

// A window given another path by its caption knows nothing of that file: its save asks nothing.
TEST_F(DiskChangeTest, AnotherCaptionForgetsTheFileItKnew)
{
    frmChild &window = Open(true);
    // The file already holds other text, yet the save under the new caption replaces it without a
    // question.
    Write(PathOf("b.txt"), "theirs\r\n");
    window.SetCaption(PathOf("b.txt"));
    EXPECT_FALSE(window.KnownFile());
    EXPECT_EQ(documents::SaveDocument(window), SaveOutcome::Saved);
    EXPECT_TRUE(system.messages.empty());
    // The save records the file it wrote, so later changes to b.txt can be told apart from the
    // window's own.
    EXPECT_EQ(window.KnownFile(), documents::IdentityOf(PathOf("b.txt")));
}

// A look made while the question is open must not use up the change: once the question is hidden,
// the same change is still raised.
TEST_F(DiskChangeTest, NothingIsAskedWhileAModalQuestionIsOpen)
{
    frmChild &window = Open(false);
    Append(PathOf("a.txt"));
    QDialog question(&mainWindow);
    question.setWindowModality(Qt::ApplicationModal);
    // Shown without waiting for an answer, so the test can carry on while the dialog is open.
    question.show();
    documents::NoticeDiskChange(window);
    EXPECT_TRUE(system.messages.empty());
    question.hide();
    documents::NoticeDiskChange(window);
    EXPECT_EQ(system.messages.size(), 1u);
}

// The close asks two things in turn: whether to save, then whether to write over the changed file.
// No to the second makes the save end as cancelled, so the window stays open with its text unsaved
// and the other program's bytes stay in the file.
TEST_F(DiskChangeTest, NoToSavingOverTheFileStopsTheClose)
{
    frmChild &window = Open(true);
    Append(PathOf("a.txt"));
    system.messageAnswers = {platform::ResultYes, platform::ResultNo};
    EXPECT_FALSE(window.close());
    ASSERT_EQ(system.messages.size(), 2u);
    EXPECT_EQ(system.messages[0].title, "Save Changes?");
    EXPECT_EQ(system.messages[1].text, SaveQuestion(PathOf("a.txt"), Seen::Changed));
    EXPECT_EQ(Bytes(PathOf("a.txt")), Original + "EXTERNAL EDIT\r\n");
    EXPECT_TRUE(window.IsChanged());
    // Leaves nothing unsaved, so closing the window during teardown has no reason to ask.
    window.SetIsChanged(false);
}

// The main window's own wiring: activating a document window looks at its file.
class DiskChangeActivationTest : public MainWindowFixture
{
};

// Nothing here calls NoticeDiskChange directly; the message has to come from activating the
// window.
TEST_F(DiskChangeActivationTest, ActivatingADocumentWindowNoticesItsChangedFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("b.txt");
    Write(path, Original);
    frmChild *file = documents::OpenFileInNewWindow(Workspace(), path);
    ASSERT_NE(file, nullptr);
    // The new document takes over as the active window, so activating the first one below is a
    // real switch.
    frmChild *other = Workspace().NewDocument();
    EXPECT_TRUE(system.messages.empty());
    Append(path);
    Workspace().Area().setActiveSubWindow(file);
    ASSERT_EQ(system.messages.size(), 1u);
    EXPECT_TRUE(system.messages[0].text.endsWith("Reload it?"));
    // Leaving and coming back with no further change to the file must not repeat the offer.
    Workspace().Area().setActiveSubWindow(other);
    Workspace().Area().setActiveSubWindow(file);
    EXPECT_EQ(system.messages.size(), 1u);
}

} // namespace
