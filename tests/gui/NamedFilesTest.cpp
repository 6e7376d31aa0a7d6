// Files named on the command line or dropped from a file manager: each in a window of its own, in
// order, the last active, with no "Untitled (1)" at start; relative names from the working folder;
// a name that is not UTF-8 refused. A drag of text is not the main window's.
#include "ScriptedWindowSystem.h"
#include "documents/Workspace.h"
#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"
#include "shell/mdiParent.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using shell::DocumentArgument;
// Starts a real main window with file names or piped text, or drops files on it, and compares the
// caption and text of its document windows with what was asked for. Started builds and shows the
// window, then Opened runs the event loop before it reads the documents, since they are there only
// once the loop has run. Names that are refused show up in the messages the scripted window system
// collects.
constexpr auto File = DocumentArgument::Kind::File;
constexpr auto StandardInput = DocumentArgument::Kind::StandardInput;

class NamedFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The current folder belongs to the whole process, so it is kept here and put back in
        // TearDown; later tests would otherwise run in a folder that has been deleted.
        previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
    }
    void TearDown() override { QDir::setCurrent(previous); }

    QString PathOf(const QString &name) const { return folder.filePath(name); }
    void Write(const QString &name, const QByteArray &bytes) const
    {
        // The file is flushed and closed when it goes out of scope, before the window opens it.
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The captions and texts of the document windows once the program's event loop has run.
    std::vector<std::pair<QString, std::string>> Started(std::vector<std::string> names)
    {
        return Started(shell::FileArguments(names));
    }
    std::vector<std::pair<QString, std::string>> Started(std::vector<DocumentArgument> documents)
    {
        // A second call in the same test replaces the window, so Opened reports only the documents
        // of the newest one.
        window = std::make_unique<shell::mdiParent>(system, std::move(documents));
        window->show();
        return Opened();
    }
    std::vector<std::pair<QString, std::string>> Opened() const
    {
        QCoreApplication::processEvents();
        std::vector<std::pair<QString, std::string>> opened;
        for (documents::frmChild *document : window->Workspace().Documents())
            opened.emplace_back(document->Caption(), document->txtEdit().Document().Text());
        return opened;
    }

    testing_support::ScriptedWindowSystem system;
    QTemporaryDir folder;
    QString previous;
    // Declared last and so destroyed first, while the window system it was given still exists.
    std::unique_ptr<shell::mdiParent> window;
};

TEST_F(NamedFilesTest, EachNamedFileOpensInItsOwnWindowTheLastActive)
{
    Write("a.txt", "A");
    // A folder with a file's name: it exists but cannot be read as a file.
    QDir(folder.path()).mkdir("folder.txt");
    const std::string absolute = PathOf("b.txt").toStdString();
    Write("b.txt", "B");
    // E9 opens a sequence of three bytes in UTF-8, and "." cannot continue it, so that name is not
    // valid. Of the five names, the missing file gets an empty window, while this one and the
    // folder get a message and no window.
    const auto opened = Started({"a.txt", "missing.txt", "caf\xE9.txt", "folder.txt", absolute});
    EXPECT_EQ(opened,
              (std::vector<std::pair<QString, std::string>>{
                  {PathOf("a.txt"), "A"}, {PathOf("missing.txt"), ""}, {PathOf("b.txt"), "B"}}));
    // The refused names do not stop the ones after them: the last name still opens and is active.
    EXPECT_EQ(window->Workspace().ActiveDocument()->Caption(), PathOf("b.txt"));
    ASSERT_EQ(system.messages.size(), 2u);
    // U+FFFD takes the place of the byte that could not be decoded.
    EXPECT_EQ(system.messages[0].text,
              QString::fromUtf8("Could not open \"caf\uFFFD.txt\": its name is not valid UTF-8"));
    EXPECT_EQ(system.messages[0].title, "Open File");
    EXPECT_EQ(system.messages[0].style, 48);
    EXPECT_EQ(system.messages[1].text,
              QString("Could not open \"%1\": Is a directory").arg(PathOf("folder.txt")));
}

// Standard input stands where "-" stood, numbered as New File numbers; its text exists nowhere
// else, so closing it asks.
TEST_F(NamedFilesTest, StandardInputOpensUntitledInItsPlaceAndAsksToBeSaved)
{
    Write("a.txt", "A");
    Write("b.txt", "B");
    const auto opened = Started(std::vector<DocumentArgument>{
        {File, "a.txt"}, {StandardInput, "piped\n"}, {File, "b.txt"}, {StandardInput, ""}});
    // The number is the window's place among all those opened, not a count of untitled ones:
    // second gives 2, fourth gives 4.
    EXPECT_EQ(opened,
              (std::vector<std::pair<QString, std::string>>{{PathOf("a.txt"), "A"},
                                                            {"Untitled (2)", "piped\n"},
                                                            {PathOf("b.txt"), "B"},
                                                            {"Untitled (4)", ""}}));
    std::vector<bool> changed;
    for (documents::frmChild *document : window->Workspace().Documents())
        changed.push_back(document->IsChanged());
    // Only the piped text counts as changed. The empty input has nothing to lose, so it would
    // close without a question.
    EXPECT_EQ(changed, (std::vector<bool>{false, true, false, false}));
    EXPECT_TRUE(system.messages.empty());
}

// Piped text is read by the rule a file is read by: a script piped in stays UTF-8 with LF.
TEST_F(NamedFilesTest, StandardInputTakesTheEncodingAndLineBreaksOfItsBytes)
{
    // C3 A9 is a valid UTF-8 pair. E9 followed by a carriage return is not, so the second row is
    // taken as Windows-1252. Both texts keep their bytes exactly as they came.
    const struct
    {
        std::string bytes;
        core::TextFormat format;
    } rows[] = {
        {"h\xC3\xA9llo\n", {core::TextEncoding::Utf8, core::LineBreakStyle::Lf}},
        {"caf\xE9\r\n", {core::TextEncoding::Windows1252, core::LineBreakStyle::CrLf}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.bytes);
        Started(std::vector<DocumentArgument>{{StandardInput, row.bytes}});
        const core::TextDocument &text
            = window->Workspace().Documents().front()->txtEdit().Document();
        EXPECT_EQ(text.Format(), row.format);
        EXPECT_EQ(text.Text(), row.bytes);
    }
}

TEST_F(NamedFilesTest, WithoutNamesTheProgramStartsWithUntitled)
{
    // The type is spelled out because a bare {} would fit both overloads of Started.
    const auto opened = Started(std::vector<DocumentArgument>{});
    EXPECT_EQ(opened, (std::vector<std::pair<QString, std::string>>{{"Untitled (1)", ""}}));
}

// Whether the main window takes the drag, and then the drop.
bool Dropped(QWidget &target, const QMimeData &data)
{
    const QPoint middle = target.rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    // Qt sends a drop only to a widget that took the drag. The events are sent by hand here, so
    // the helper has to keep that rule itself.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &drop);
    return drop.isAccepted();
}

TEST_F(NamedFilesTest, FilesDroppedOnTheMainWindowOpenAsTheCommandLineOpensThem)
{
    // Leaves "Untitled (1)" open, and the dropped file has to join it rather than take its place.
    Started(std::vector<DocumentArgument>{});
    Write("a.txt", "A");
    QMimeData files;
    // Three kinds of address: a good local file, a local name with the lone byte E9, and a web
    // address. The second is put together from encoded parts because a QString cannot hold that
    // byte; "/" is left unencoded so that the path keeps its folders.
    files.setUrls({QUrl::fromLocalFile(PathOf("a.txt")),
                   QUrl::fromEncoded(QUrl::toPercentEncoding(PathOf("caf"), "/").prepend("file://")
                                     + "%E9.txt"),
                   QUrl("https://example.org/b.txt")});
    QMimeData text;
    text.setText("some text");

    EXPECT_FALSE(Dropped(*window, text));
    EXPECT_TRUE(Dropped(*window, files));
    EXPECT_EQ(Opened(),
              (std::vector<std::pair<QString, std::string>>{{"Untitled (1)", ""},
                                                            {PathOf("a.txt"), "A"}}));
    EXPECT_EQ(window->Workspace().ActiveDocument()->Caption(), PathOf("a.txt"));
    // One message, for the name that is not UTF-8. The web address is passed over without a window
    // or a message.
    ASSERT_EQ(system.messages.size(), 1u);
    EXPECT_EQ(system.messages[0].text,
              QString::fromUtf8("Could not open \"%1\uFFFD.txt\": its name is not valid UTF-8")
                  .arg(PathOf("caf")));
}

} // namespace
