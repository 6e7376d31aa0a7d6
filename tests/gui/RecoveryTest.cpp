// Unsaved changes kept as snapshots: when they are written and removed, what a failing write
// leaves, a second running copy, and the offer at the next start.
#include "RecoveryFixture.h"
#include "documents/DocumentFiles.h"
#include "documents/RecoveryOffer.h"
#include "shell/MainStatusBar.h"

#include <QFile>
#include <QLabel>
#include <atomic>
#include <cerrno>
#include <sys/stat.h>

using documents::frmChild;
using namespace std::chrono_literals;

namespace {

mode_t ModeOf(const QByteArray &path)
{
    struct stat info;
    return ::stat(path.constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : "<unreadable>";
}

void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class RecoveryTest : public RecoveryFixture
{
protected:
    // A running program with an untitled window and a file's window, both typed in.
    std::unique_ptr<shell::mdiParent> StartTyping(frmChild *&untitled, frmChild *&file)
    {
        auto window = Start();
        untitled = window->Workspace().ActiveDocument();
        Write(FilePath(), "disk\r\n");
        file = documents::OpenFileInNewWindow(window->Workspace(), FilePath());
        Type(*untitled, "typed here");
        Type(*file, "and here");
        return window;
    }
    QString FilePath() const { return files.filePath("f.txt"); }
};

TEST_F(RecoveryTest, KeptTwoSecondsAfterTheLastEditAndGoneAtSaveAtNoAndAtExit)
{
    frmChild *untitled = nullptr;
    frmChild *file = nullptr;
    auto window = StartTyping(untitled, file);
    Pass(*window, 1900ms);
    EXPECT_TRUE(Snapshots().empty());
    Pass(*window, 200ms);
    auto snapshots = Snapshots();
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[0].first.content.caption, "Untitled (1)");
    EXPECT_EQ(snapshots[0].second, "typed here");
    EXPECT_EQ(snapshots[0].first.content.caret, 10u);
    EXPECT_FALSE(snapshots[0].first.content.file);
    EXPECT_EQ(snapshots[1].first.content.caption, FilePath());
    EXPECT_EQ(snapshots[1].second, "disk\r\nand here");
    EXPECT_EQ(snapshots[1].first.content.file, file->KnownFile());
    EXPECT_EQ(snapshots[1].first.content.format, file->txtEdit().Document().Format());
    EXPECT_EQ(ModeOf(window->Keeper()->Folder()), 0700u);
    EXPECT_EQ(ModeOf(Root()), 0700u);
    EXPECT_EQ(ModeOf(snapshots[0].first.path), 0600u);

    // Saved: its snapshot goes.
    ASSERT_EQ(documents::SaveDocument(*file), documents::SaveOutcome::Saved);
    window->Keeper()->WaitForWrites();
    ASSERT_EQ(Snapshots().size(), 1u);

    // No to "save changes": it goes too.
    Type(*file, "!");
    Pass(*window, 2100ms);
    ASSERT_EQ(Snapshots().size(), 2u);
    system.messageAnswers = {platform::ResultNo};
    ASSERT_TRUE(file->close());
    window->Keeper()->WaitForWrites();
    ASSERT_EQ(Snapshots().size(), 1u);

    // A normal exit takes the folder with it.
    system.messageAnswers = {platform::ResultNo};
    ASSERT_TRUE(window->close());
    EXPECT_TRUE(QDir(QFile::decodeName(Root()))
                    .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                    .isEmpty());
    EXPECT_EQ(Read(FilePath()), "disk\r\nand here\r\n");
}

TEST_F(RecoveryTest, KeptAtLeastEveryTenSecondsWhileEditsGoOn)
{
    auto window = Start();
    frmChild &document = *window->Workspace().ActiveDocument();
    for (int second = 0; second < 10; ++second) {
        Type(document, "x");
        Pass(*window, 1000ms);
        EXPECT_EQ(Snapshots().size(), second < 9 ? 0u : 1u) << second;
    }
    EXPECT_EQ(Snapshots().front().second, std::string(10, 'x'));
    // Nothing new since: the next one waits for the next edit.
    Pass(*window, 20s);
    Type(document, "y");
    Pass(*window, 2000ms);
    EXPECT_EQ(Snapshots().front().second, std::string(10, 'x') + "y");
}

// The copy is made a step at a time; edits between the steps still end up in it.
TEST_F(RecoveryTest, EditsBetweenTheStepsOfALargeSnapshotAreInIt)
{
    auto window = Start();
    frmChild &document = *window->Workspace().ActiveDocument();
    document.txtEdit().Document().SetText(
        std::string(3 * documents::RecoveryKeeper::BytesPerStep + 5, 'a'));
    clock->Advance(1999ms);
    clock->now += 1ms;
    ASSERT_TRUE(clock->Step()); // starts, and copies the first step
    int steps = 1;
    std::string atLastStep;
    for (;; ++steps) {
        document.txtEdit().Document().Replace(steps * 3, 1, "BB", core::EditKind::Other);
        Type(document, "z");
        if (!clock->Step())
            break;
        atLastStep = document.txtEdit().Document().Text();
    }
    window->Keeper()->WaitForWrites();
    EXPECT_GE(steps, 4);
    ASSERT_EQ(Snapshots().size(), 1u);
    EXPECT_TRUE(Snapshots().front().second == atLastStep);
    EXPECT_NE(atLastStep, document.txtEdit().Document().Text()); // the last edits came after it
}

// Each write of a snapshot, and each flush, fails in turn: the snapshot before it stays whole
// and the only one, no temporary file is left, and the status bar says so until a later
// snapshot succeeds. No message box is shown.
TEST_F(RecoveryTest, AnInterruptedSnapshotLeavesTheOneBeforeIt)
{
    struct Faults
    {
        std::atomic<int> writes{0};
        std::atomic<int> flushes{0};
        std::atomic<int> failWrite{0};
        std::atomic<int> failFlush{0};
    };
    auto faults = std::make_shared<Faults>();
    documents::DiskCalls calls;
    calls.write = [faults](int fd, const void *buffer, std::size_t count) -> ssize_t {
        if (++faults->writes == faults->failWrite) {
            errno = ENOSPC;
            return -1;
        }
        return ::write(fd, buffer, count);
    };
    calls.fsync = [faults](int fd) {
        if (++faults->flushes == faults->failFlush) {
            errno = EIO;
            return -1;
        }
        return ::fsync(fd);
    };
    auto window = Start(calls);
    frmChild &document = *window->Workspace().ActiveDocument();
    QLabel &notice = window->StatusBar1().NotKeptNotice();
    Type(document, "kept");
    Pass(*window, 2000ms);
    ASSERT_EQ(Snapshots().size(), 1u);
    std::string kept = "kept";

    // A snapshot writes its head, its one piece and its tail, then flushes the file and then
    // the folder (by then it is in place).
    const std::pair<int, int> failures[] = {{1, 0}, {2, 0}, {3, 0}, {0, 1}, {0, 2}};
    for (const auto &[write, flush] : failures) {
        SCOPED_TRACE(testing::Message() << "write " << write << ", flush " << flush);
        faults->writes = 0;
        faults->flushes = 0;
        faults->failWrite = write;
        faults->failFlush = flush;
        Type(document, "+");
        Pass(*window, 2000ms);
        const auto snapshots = Snapshots();
        ASSERT_EQ(snapshots.size(), 1u);
        if (flush == 2)
            kept += "+"; // renamed before the folder's flush failed
        EXPECT_EQ(snapshots.front().second.substr(0, kept.size()), kept);
        EXPECT_TRUE(snapshots.front().second == kept || flush == 2);
        EXPECT_EQ(AllEntries().size(), 2u) << AllEntries().join(" ").toStdString(); // and lock
        EXPECT_TRUE(window->Keeper()->Failing());
        EXPECT_FALSE(notice.isHidden());

        faults->failWrite = 0;
        faults->failFlush = 0;
        Pass(*window, 20s);
        EXPECT_TRUE(window->Keeper()->Failing()); // tried again at the next edit, not before
        Type(document, "-");
        Pass(*window, 2000ms);
        kept = document.txtEdit().Document().Text();
        EXPECT_EQ(Snapshots().front().second, kept);
        EXPECT_FALSE(window->Keeper()->Failing());
        EXPECT_TRUE(notice.isHidden());
    }
    EXPECT_TRUE(system.messages.empty());
}

TEST_F(RecoveryTest, AFolderThatCannotBeMadeShowsTheNoticeAndNoMessage)
{
    Write(state.filePath("tavelin"), "a file where the folder should be");
    auto window = Start();
    Type(*window->Workspace().ActiveDocument(), "x");
    Pass(*window, 2000ms);
    EXPECT_TRUE(window->Keeper()->Failing());
    EXPECT_FALSE(window->StatusBar1().NotKeptNotice().isHidden());
    EXPECT_EQ(window->StatusBar1().NotKeptNotice().text(), "Unsaved changes are not being kept");
    EXPECT_TRUE(system.messages.empty());
}

TEST_F(RecoveryTest, ASecondRunningCopyLeavesTheFirstOnesSnapshots)
{
    auto first = Start();
    Type(*first->Workspace().ActiveDocument(), "first's");
    Pass(*first, 2000ms);
    auto second = Start();
    EXPECT_TRUE(system.messages.empty());
    EXPECT_NE(second->Keeper()->Folder(), first->Keeper()->Folder());
    ASSERT_EQ(Snapshots().size(), 1u);
    EXPECT_EQ(second->Workspace().Documents().size(), 1u);

    // The first one crashes; a third start offers its snapshot, and the second runs on.
    first.reset();
    system.messageAnswers = {platform::ResultYes};
    auto third = Start();
    ASSERT_EQ(system.messages.size(), 1u);
    ASSERT_EQ(third->Workspace().Documents().size(), 1u);
    EXPECT_EQ(third->Workspace().Documents().front()->txtEdit().Document().Text(), "first's");
    EXPECT_TRUE(QFile::exists(QFile::decodeName(second->Keeper()->Folder())));
}

TEST_F(RecoveryTest, YesBringsEveryTextBackChangedBesideTheNamedFiles)
{
    frmChild *untitled = nullptr;
    frmChild *file = nullptr;
    auto crashed = StartTyping(untitled, file);
    untitled->txtEdit().Select(2, 5);
    Pass(*crashed, 2000ms);
    const QByteArray crashedFolder = crashed->Keeper()->Folder();
    crashed.reset();

    Write(files.filePath("named.txt"), "named\r\n");
    system.messageAnswers = {platform::ResultYes};
    auto window = Start({}, {QFile::encodeName(files.filePath("named.txt")).toStdString()});
    ASSERT_EQ(system.messages.size(), 1u);
    EXPECT_EQ(system.messages[0].text,
              QString("Tavelin did not close normally. 2 documents had unsaved changes: "
                      "Untitled (1), %1. Recover them?")
                  .arg(FilePath()));
    EXPECT_EQ(system.messages[0].title, "Recover");
    EXPECT_EQ(system.messages[0].style, 51);

    const std::vector<frmChild *> documents = window->Workspace().Documents();
    ASSERT_EQ(documents.size(), 3u);
    EXPECT_EQ(documents[0]->Caption(), "Untitled (1)");
    EXPECT_EQ(documents[0]->txtEdit().Document().Text(), "typed here");
    EXPECT_EQ(documents[0]->txtEdit().Document().Anchor(), 2u);
    EXPECT_EQ(documents[0]->txtEdit().Document().Caret(), 5u);
    EXPECT_EQ(documents[1]->Caption(), FilePath());
    EXPECT_EQ(documents[1]->txtEdit().Document().Text(), "disk\r\nand here");
    EXPECT_EQ(documents[2]->Caption(), files.filePath("named.txt"));
    EXPECT_TRUE(documents[0]->IsChanged() && documents[1]->IsChanged());
    EXPECT_FALSE(documents[2]->IsChanged());
    EXPECT_EQ(Read(FilePath()), "disk\r\n");

    // The snapshots are this program's now; the crashed one's folder is gone.
    EXPECT_FALSE(QFile::exists(QFile::decodeName(crashedFolder)));
    EXPECT_EQ(Snapshots().size(), 2u);
    // The file is as the crashed program knew it, so its save asks nothing.
    system.messages.clear();
    ASSERT_EQ(documents::SaveDocument(*documents[1]), documents::SaveOutcome::Saved);
    EXPECT_TRUE(system.messages.empty());
    window->Keeper()->WaitForWrites();
    EXPECT_EQ(Snapshots().size(), 1u);
}

// A recovered window writes its file as the window before the crash would have: in its
// encoding, with its byte order mark and its line breaks.
TEST_F(RecoveryTest, ARecoveredWindowKeepsItsFilesFormat)
{
    auto crashed = Start();
    Write(FilePath(), "\xEF\xBB\xBF\xCE\xA9\n");
    frmChild *file = documents::OpenFileInNewWindow(crashed->Workspace(), FilePath());
    ASSERT_NE(file, nullptr);
    Type(*file, "x");
    Pass(*crashed, 2000ms);
    crashed.reset();

    system.messageAnswers = {platform::ResultYes};
    auto window = Start();
    const std::vector<frmChild *> documents = window->Workspace().Documents();
    ASSERT_EQ(documents.size(), 1u);
    const core::TextFormat format = documents[0]->txtEdit().Document().Format();
    EXPECT_EQ(format.encoding, core::TextEncoding::Utf8);
    EXPECT_EQ(format.lineBreaks, core::LineBreakStyle::Lf);
    EXPECT_TRUE(format.byteOrderMark);
    ASSERT_EQ(documents::SaveDocument(*documents[0]), documents::SaveOutcome::Saved);
    EXPECT_EQ(Read(FilePath()), "\xEF\xBB\xBF\xCE\xA9\nx\n");
}

TEST_F(RecoveryTest, NoDeletesAfterASecondQuestionAndCancelKeeps)
{
    struct Case
    {
        const char *name;
        std::deque<int> answers;
        std::size_t questions;
        bool kept;
    };
    const Case cases[] = {
        {"No, then Yes to delete", {platform::ResultNo, platform::ResultYes}, 2, false},
        {"No, then No", {platform::ResultNo, platform::ResultNo}, 2, true},
        {"Cancel", {platform::ResultCancel}, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (Snapshots().empty()) {
            auto crashed = Start();
            Type(*crashed->Workspace().ActiveDocument(), "unsaved");
            Pass(*crashed, 2000ms);
        }
        system.messages.clear();
        system.messageAnswers = c.answers;
        auto window = Start();
        ASSERT_EQ(system.messages.size(), c.questions);
        if (c.questions == 2) {
            EXPECT_EQ(system.messages[1].text,
                      "The unsaved changes will be lost for good. Delete them?");
            EXPECT_EQ(system.messages[1].title, "Recover");
        }
        // Nothing opened: the usual untitled window.
        ASSERT_EQ(window->Workspace().Documents().size(), 1u);
        EXPECT_TRUE(window->Workspace().Documents().front()->txtEdit().Document().Text().empty());
        EXPECT_EQ(Snapshots().size(), c.kept ? 1u : 0u);
    }
}

// What a snapshot holds reads back as it was; a field a later version adds is passed over; a file
// cut anywhere is not a snapshot.
TEST_F(RecoveryTest, ASnapshotFileReadsBackWholeOrNotAtAll)
{
    const documents::SnapshotContent content{
        "/a/b.txt",
        3,
        1,
        documents::FileIdentity{true, 1, 2, 3, 4},
        core::TextFormat{core::TextEncoding::Utf8, core::LineBreakStyle::Lf, true}};
    const std::string text = "caf\xc3\xa9\n";
    const std::string head = documents::SnapshotHead(content, text.size());
    const std::string later = "later 3\nnew\n";
    const std::string whole = head.substr(0, head.rfind("text ")) + later
                              + head.substr(head.rfind("text ")) + text + documents::SnapshotTail();
    const QString path = files.filePath("one.snapshot");
    Write(path, QByteArray::fromStdString(whole));
    const auto read = documents::ReadSnapshotHead(QFile::encodeName(path));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->content.caption, content.caption);
    EXPECT_EQ(read->content.anchor, 3u);
    EXPECT_EQ(read->content.caret, 1u);
    EXPECT_EQ(read->content.file, content.file);
    EXPECT_EQ(read->content.format, content.format);
    QString error;
    EXPECT_EQ(documents::ReadSnapshotText(*read, error), text);
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        Write(path, QByteArray::fromStdString(whole.substr(0, cut)));
        EXPECT_FALSE(documents::ReadSnapshotHead(QFile::encodeName(path))) << cut;
    }
}

TEST_F(RecoveryTest, TheQuestionNamesTenCaptionsAndCountsTheRest)
{
    QStringList captions;
    for (int n = 1; n <= 12; ++n)
        captions << QString("Untitled (%1)").arg(n);
    EXPECT_EQ(documents::RecoveryQuestion(captions),
              "Tavelin did not close normally. 12 documents had unsaved changes: Untitled (1), "
              "Untitled (2), Untitled (3), Untitled (4), Untitled (5), Untitled (6), Untitled "
              "(7), Untitled (8), Untitled (9), Untitled (10) and 2 more. Recover them?");
}

} // namespace
