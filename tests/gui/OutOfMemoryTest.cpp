// The commands whose memory grows with the text, run in a child process under a lowered limit on
// its address space: an input too large for the limit is refused with a message, every document
// stays as it was, and the same command then succeeds on a small input.
#include "MainWindowFixture.h"
#include "dialogs/MultiLineTextBox.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr std::size_t MiB = std::size_t{1} << 20;

class OutOfMemoryTest;

struct MemoryRow
{
    const char *name;
    // Makes an input of size bytes: a file at Path(), the clipboard's text, or the selected
    // text of the active document.
    void (*prepare)(OutOfMemoryTest &test, std::size_t size);
    void (*run)(OutOfMemoryTest &test);
    std::size_t large;    // too large for the limit
    std::size_t headroom; // the address space left above what the child uses
    const char *text;     // %1 is Path()
    const char *title;
};

void PrintTo(const MemoryRow &row, std::ostream *out)
{
    *out << row.name;
}

std::size_t AddressSpaceInUse()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoul(line.substr(7)) * 1024; // in kB
    }
    return 0;
}

// Only the soft limit: the child can lift it again to look at what the command left.
void LimitAddressSpace(std::size_t headroom)
{
    const rlimit limit{static_cast<rlim_t>(AddressSpaceInUse() + headroom), RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &limit);
}

void LiftAddressSpaceLimit()
{
    const rlimit limit{RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &limit);
}

class OutOfMemoryTest : public MainWindowFixture, public ::testing::WithParamInterface<MemoryRow>
{
public:
    using MainWindowFixture::Active;
    using MainWindowFixture::Select;
    using MainWindowFixture::system;
    using MainWindowFixture::Trigger;
    using MainWindowFixture::window;

    QString Path() const { return folder.filePath("input.txt"); }

    // Sparse, so that a large one costs no disk.
    void MakeFile(std::size_t size) const
    {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(file.resize(static_cast<qint64>(size)));
    }
    // One line break after another: the file is read whole, but the lines are too many for the
    // window's line index.
    void MakeLineBreaks(std::size_t size) const
    {
        std::ofstream(Path().toStdString(), std::ios::binary) << std::string(size, '\n');
    }
    // In lines of 64 characters, as a document of prose would have them.
    void SelectAllOf(std::size_t size) const
    {
        std::string text(size, 'a');
        for (std::size_t end = 64; end <= size; end += 64)
            text.replace(end - 2, 2, "\r\n");
        Select(text, 0, size);
    }

    QWidget *ToolDialog(const char *name) const { return Workspace().ToolDialog(name); }
    void Click(const char *dialog, const char *button) const
    {
        ToolDialog(dialog)->findChild<QAbstractButton *>(button)->click();
    }

    // Every document window with its caption, text, selection and changed mark, which one is
    // active, and the size of the file at Path().
    struct Scene
    {
        std::vector<std::string> documents;
        QString active;
        qint64 file = 0;
    };
    Scene Now() const
    {
        Scene scene;
        for (documents::frmChild *document : Workspace().Documents()) {
            const platform::DocumentTextBox &box = document->txtEdit();
            scene.documents.push_back(
                document->Caption().toStdString() + '|'
                + std::to_string(std::hash<std::string>{}(box.Document().Text())) + '|'
                + std::to_string(box.Document().SelStart()) + '|'
                + std::to_string(box.Document().SelLength()) + '|'
                + (document->IsChanged() ? "changed" : "unchanged"));
        }
        scene.active = Active().Caption();
        scene.file = QFileInfo(Path()).size();
        return scene;
    }

    bool AnyMemoryMessage(std::size_t from) const
    {
        for (std::size_t k = from; k < system.messages.size(); ++k) {
            if (system.messages[k].text.contains("not enough memory"))
                return true;
        }
        return false;
    }

    // The child's part: gives its verdict as the exit code.
    void RunInChild()
    {
        const MemoryRow &row = GetParam();
        Select("keep this", 2, 3);
        row.prepare(*this, row.large);
        const Scene before = Now();

        LimitAddressSpace(row.headroom);
        row.run(*this);
        LiftAddressSpaceLimit();
        const Scene after = Now();
        const std::vector<testing_support::RecordedMessage> shown = system.messages;

        // Under the limit again, the program goes on: the command works on a small input.
        row.prepare(*this, 16);
        const Scene small = Now();
        LimitAddressSpace(row.headroom);
        row.run(*this);
        LiftAddressSpaceLimit();

        EXPECT_EQ(after.documents, before.documents);
        EXPECT_EQ(after.active, before.active);
        EXPECT_EQ(after.file, before.file);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, QString(row.text).arg(Path()));
        EXPECT_EQ(shown[0].title, row.title);
        EXPECT_EQ(shown[0].style, 48);
        EXPECT_NE(Now().documents, small.documents);
        EXPECT_FALSE(AnyMemoryMessage(shown.size()));
        // The child ends without its destructors, which would tear the windows down slowly.
        folder.remove();
        std::fflush(stdout);
        std::_Exit(HasFailure() ? 1 : 0);
    }

    QTemporaryDir folder;
};

TEST_P(OutOfMemoryTest, InputTooLargeIsRefusedAndTheDocumentsStayAsTheyWere)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's allocator ends the program where operator new would throw";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_TRUE(folder.isValid());
    EXPECT_EXIT(RunInChild(), ::testing::ExitedWithCode(0), "");
}

void OpenFile(OutOfMemoryTest &test)
{
    test.system.openAnswers = {test.Path()};
    test.Trigger("mnuOpenFile");
}

void InsertTextFile(OutOfMemoryTest &test)
{
    test.system.openAnswers = {test.Path()};
    test.Trigger("mnuInsTxt");
}

void PutOnClipboard(OutOfMemoryTest &, std::size_t size)
{
    QGuiApplication::clipboard()->setText(QString(static_cast<qsizetype>(size), 'x'));
}

void ReplaceAll(OutOfMemoryTest &test)
{
    test.Trigger("mnuFreplace");
    QWidget *dialog = test.ToolDialog("frmReplace");
    dialog->findChild<dialogs::MultiLineTextBox *>("txtFind")->SetText("a");
    dialog->findChild<dialogs::MultiLineTextBox *>("txtReplace")->SetText("b");
    test.Click("frmReplace", "cmdReplaceAll");
}

void FindNext(OutOfMemoryTest &test)
{
    test.Trigger("mnuFind");
    test.ToolDialog("frmFind")->findChild<dialogs::MultiLineTextBox *>("txtFind")->SetText("a");
    test.Click("frmFind", "cmdNext");
}

void OpenAllFilesNow(OutOfMemoryTest &test)
{
    test.Trigger("mnuNewProj");
    test.ToolDialog("frmProject")->findChild<QLineEdit *>("txtFilename")->setText(test.Path());
    test.Click("frmProject", "cmdAddFile");
    test.Click("frmProject", "cmdOpenFiles");
}

// Saving and searching read the document where it stands: a document larger than the memory left
// is still saved whole and searched, with no message.
class NoCopyTest : public OutOfMemoryTest
{
public:
    void RunInChild()
    {
        SelectAllOf(32 * MiB);
        Active().SetCaption(Path());
        LimitAddressSpace(16 * MiB);
        Trigger("mnuSaveFile");
        FindNext(*this);
        LiftAddressSpaceLimit();
        EXPECT_TRUE(system.messages.empty());
        EXPECT_EQ(QFileInfo(Path()).size(), static_cast<qint64>(32 * MiB));
        EXPECT_EQ(Active().txtEdit().Document().SelText(), "a");
        folder.remove();
        std::fflush(stdout);
        std::_Exit(HasFailure() ? 1 : 0);
    }
};

TEST_F(NoCopyTest, SaveAndFindNextNeedNoMemoryInProportionToTheText)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's allocator ends the program where operator new would throw";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_TRUE(folder.isValid());
    EXPECT_EXIT(RunInChild(), ::testing::ExitedWithCode(0), "");
}

const char *const FileTooLarge = "Could not open \"%1\": there is not enough memory";

INSTANTIATE_TEST_SUITE_P(
    Commands,
    OutOfMemoryTest,
    ::testing::Values(
        MemoryRow{"OpenFileTooLargeToRead",
                  [](OutOfMemoryTest &test, std::size_t size) { test.MakeFile(size); },
                  OpenFile,
                  256 * MiB,
                  64 * MiB,
                  FileTooLarge,
                  "Open File"},
        // The file is read, but the new window cannot take it: the window goes again.
        MemoryRow{"OpenFileTooLargeForItsWindow",
                  [](OutOfMemoryTest &test, std::size_t size) { test.MakeLineBreaks(size); },
                  OpenFile,
                  48 * MiB,
                  72 * MiB,
                  FileTooLarge,
                  "Open File"},
        MemoryRow{"InsertTextFile",
                  [](OutOfMemoryTest &test, std::size_t size) { test.MakeFile(size); },
                  InsertTextFile,
                  48 * MiB,
                  72 * MiB,
                  "There is not enough memory to insert the file.",
                  "Insert Text File"},
        MemoryRow{"Paste",
                  PutOnClipboard,
                  [](OutOfMemoryTest &test) { test.Trigger("mnuPaste"); },
                  64 * MiB,
                  32 * MiB,
                  "There is not enough memory to paste the text.",
                  "Paste"},
        MemoryRow{"ConvertLineBreaks",
                  [](OutOfMemoryTest &test, std::size_t size) {
                      std::string text;
                      for (std::size_t n = 0; n < size / 3; ++n)
                          text += "a\r\n";
                      test.Select(text, 0, 0);
                  },
                  [](OutOfMemoryTest &test) { test.Trigger("mnuLf"); },
                  32 * MiB,
                  16 * MiB,
                  "There is not enough memory to convert the document.",
                  "Line Breaks"},
        MemoryRow{"Cut",
                  [](OutOfMemoryTest &test, std::size_t size) { test.SelectAllOf(size); },
                  [](OutOfMemoryTest &test) { test.Trigger("mnuCut"); },
                  32 * MiB,
                  16 * MiB,
                  "There is not enough memory to cut the selected text.",
                  "Cut"},
        MemoryRow{"ConvertToUppercase",
                  [](OutOfMemoryTest &test, std::size_t size) { test.SelectAllOf(size); },
                  [](OutOfMemoryTest &test) { test.Trigger("mnuConUpper"); },
                  32 * MiB,
                  16 * MiB,
                  "There is not enough memory to change the selected text.",
                  "Manipulation"},
        MemoryRow{"ReplaceAll",
                  [](OutOfMemoryTest &test, std::size_t size) { test.SelectAllOf(size); },
                  ReplaceAll,
                  32 * MiB,
                  16 * MiB,
                  "There is not enough memory to replace the text.",
                  "Replace All"},
        // The text is copied for the write: without the memory, no file is touched.
        MemoryRow{"HtmlTags",
                  [](OutOfMemoryTest &test, std::size_t size) { test.SelectAllOf(size); },
                  [](OutOfMemoryTest &test) {
                      test.window->findChild<QAbstractButton *>("cmdB")->click();
                  },
                  32 * MiB,
                  16 * MiB,
                  "There is not enough memory to put the tags around the selection.",
                  "HTML Toolbar"},
        MemoryRow{"OpenAllFilesNow",
                  [](OutOfMemoryTest &test, std::size_t size) { test.MakeFile(size); },
                  OpenAllFilesNow,
                  256 * MiB,
                  64 * MiB,
                  FileTooLarge,
                  "Open File"}),
    [](const ::testing::TestParamInfo<MemoryRow> &info) { return std::string(info.param.name); });

} // namespace
