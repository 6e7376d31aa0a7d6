// The project dialog: building the list, saving and reading project files (entries with commas
// or a leading space come back as written), failures that name the file and leave the list as it
// was, and opening every listed file.
#include "DialogFixture.h"
#include "documents/DocumentFiles.h"
#include "documents/ProjectListFile.h"
#include "shell/ToolDialogCommands.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>

namespace {

// Entries enter the list from the text box or from a project file, and leave it through Remove,
// Save or the opening of all files. The helpers press the dialog's buttons and queue the answer of
// the file dialog beforehand; the files themselves are real ones in the fixture's folder, so tests
// compare exact bytes. Opening a project appends to the list and saving leaves it as it is, so
// tests empty it or reopen the dialog where they need to know that the entries came from the file.
// Failures are read from the recorded messages.
class frmProjectTest : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        shell::ShowProject(*workspace);
    }
    QLineEdit *Filename() const { return Find<QLineEdit>("frmProject", "txtFilename"); }
    QListWidget *List() const { return Find<QListWidget>("frmProject", "lstProject"); }
    void Add(const QString &entry) const
    {
        Filename()->setText(entry);
        Click("frmProject", "cmdAddFile");
    }
    QStringList Entries() const
    {
        QStringList entries;
        for (int row = 0; row < List()->count(); ++row)
            entries << List()->item(row)->text();
        return entries;
    }
    // The answer is queued before the press, because the file dialog is answered during the click.
    // If saving is refused earlier, the answer is never asked for.
    void Save(const QString &path)
    {
        system.saveAnswers.push_back(path);
        Click("frmProject", "cmdSave");
    }
    // Works like Save, with the queue of the open dialog; an empty path stands for a cancel.
    void Open(const QString &path)
    {
        system.openAnswers.push_back(path);
        Click("frmProject", "cmdOpenProj");
    }
};

TEST_F(frmProjectTest, AddFileAppendsTheBoxUntestedStartingWithItsOwnName)
{
    Click("frmProject", "cmdAddFile");
    // Adding does not clear the box, so a second press adds the same name again.
    Click("frmProject", "cmdAddFile");
    // Even an empty text becomes an entry.
    Add("");
    EXPECT_EQ(Entries(), (QStringList{"txtFilename", "txtFilename", ""}));
    EXPECT_EQ(Filename()->text(), "");
}

TEST_F(frmProjectTest, SaveWithAnEmptyListAsksForAFileFirst)
{
    Click("frmProject", "cmdSave");
    EXPECT_EQ(Messages(), std::vector<std::string>{"You must add atleast one file.|No file.|48"});
    // The file dialog is not reached: no filter was recorded.
    EXPECT_TRUE(system.saveFilters.empty());
}

TEST_F(frmProjectTest, SavedProjectsReadBackAsTheyWereWritten)
{
    const struct
    {
        QStringList entries;
        QByteArray bytes;
    } cases[]{
        {{"C:\\a.txt", "", "C:\\b.txt"}, "C:\\a.txt\r\n\r\nC:\\b.txt\r\n"},
        {{"C:\\old, new\\a.txt", " C:\\lead.txt", "C:\\trail.txt "},
         "\"C:\\old, new\\a.txt\"\r\n\" C:\\lead.txt\"\r\nC:\\trail.txt \r\n"},
        // Every entry fits Windows-1252: the bytes lists always had.
        {{QString("C:\\caf") + QChar(0xE9) + ".txt"}, "C:\\caf\xE9.txt\r\n"},
        // One that does not makes the whole list UTF-8.
        {{QString("caf") + QChar(0xE9), QString(QChar(0x3A9)) + "mega.txt"},
         "caf\xC3\xA9\r\n\xCE\xA9mega.txt\r\n"},
        // Windows-1252 bytes that would read back as UTF-8 ("\xC3\xA9" is "é"): UTF-8.
        {{QString(QChar(0xC3)) + QChar(0xA9)}, "\xC3\x83\xC2\xA9\r\n"},
    };
    // Every entry ends with "\r\n", the last one too, so an empty entry is an empty line. A comma
    // or a leading space puts an entry in quotes, since a reader would split at the one and drop
    // the other; a trailing space is written without them.
    for (const auto &row : cases) {
        SCOPED_TRACE(row.bytes.toStdString());
        for (const QString &entry : row.entries)
            Add(entry);
        const QString path = PathOf("project.tvp");
        Save(path);
        EXPECT_EQ(Bytes(path), row.bytes);
        EXPECT_EQ(Entries(), row.entries); // the list stays

        // Closing and showing the dialog again gives an empty list, so what is compared after Open
        // can only come from the file. The same is done at the end of the round, so that the next
        // row starts empty.
        Click("frmProject", "cmdCancel");
        shell::ShowProject(*workspace);
        Open(path);
        EXPECT_EQ(Entries(), row.entries);
        Click("frmProject", "cmdCancel");
        shell::ShowProject(*workspace);
    }
    EXPECT_EQ(system.saveFilters.front(), documents::ProjectFileFilter);
    EXPECT_EQ(system.openFilters.front(), documents::ProjectFileFilter);
    EXPECT_TRUE(system.messages.empty());
}

TEST_F(frmProjectTest, OpenProjectAppendsTheItemsOfTheFile)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        QStringList items;
    } cases[]{
        {"comma", "C:\\old, new\\a.txt\r\n", {"C:\\old", "new\\a.txt"}},
        {"quotes", "\"C:\\a.txt\"\r\n", {"C:\\a.txt"}},
        {"no final line end", "a\r\nb", {"a", "b"}},
        {"ends with an empty line", "a\r\n\r\n", {"a", ""}},
        {"empty lines", "\r\na\r\n\r\nb\r\n", {"", "a", "", "b"}},
        {"zero bytes", "", {}},
        {"Windows-1252", "caf\xE9\r\n\x80", {QString("caf") + QChar(0xE9), QString(QChar(0x20AC))}},
        {"UTF-8",
         "caf\xC3\xA9\r\n\xF0\x9F\x98\x80",
         {QString("caf") + QChar(0xE9), QString::fromUtf8("\xF0\x9F\x98\x80")}},
    };
    // An unquoted comma ends an item, and the space after it is dropped: "C:\\old, new\\a.txt"
    // gives "C:\\old" and "new\\a.txt". A final line end adds no item, so "a\r\n\r\n" is "a" and
    // one empty entry. Bytes are read as UTF-8 if they are valid as such: 0xE9 followed by "\r" is
    // not, so that row is read as Windows-1252, where 0x80 is the euro sign.
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        List()->clear();
        // Already in the list when the file is opened, to show that its items are appended and do
        // not replace the list.
        Add("first");
        const QString path = PathOf("read.tvp");
        WriteBytes(path, row.bytes);
        Open(path);
        EXPECT_EQ(Entries(), QStringList{"first"} + row.items);
    }
}

TEST_F(frmProjectTest, RemoveFileTakesTheSelectedEntryAndLeavesNoneSelected)
{
    for (const char *entry : {"a", "b", "c"})
        Add(entry);
    // Adding entries selects none of them, so this press has nothing to remove.
    Click("frmProject", "cmdRemove");
    EXPECT_EQ(Entries().size(), 3);

    List()->setCurrentRow(1);
    Click("frmProject", "cmdRemove");
    EXPECT_EQ(Entries(), (QStringList{"a", "c"}));
    // If the next entry became selected instead, a second press would remove "c" unasked.
    EXPECT_TRUE(List()->selectedItems().isEmpty());
    Click("frmProject", "cmdRemove");
    EXPECT_EQ(Entries(), (QStringList{"a", "c"}));
}

TEST_F(frmProjectTest, BrowseFillsTheBoxWithoutAddingAndACancelKeepsIt)
{
    // No answer is queued, so this press counts as cancelled.
    Click("frmProject", "cmdBrowse");
    EXPECT_EQ(Filename()->text(), "txtFilename");
    system.openAnswers = {"C:\\chosen.txt"};
    Click("frmProject", "cmdBrowse");
    EXPECT_EQ(Filename()->text(), "C:\\chosen.txt");
    EXPECT_TRUE(Entries().isEmpty());
    EXPECT_EQ(system.openFilters.back(), documents::TextFileFilter);
}

// A name outside Windows-1252 is kept: the list is saved in UTF-8, and its entry opens the file
// whose name on disk is those characters in UTF-8.
TEST_F(frmProjectTest, ABrowsedNameOutsideWindows1252IsListedSavedInUtf8AndOpensItsFile)
{
    const QString omega = PathOf(QString(QChar(0x03A9)) + "mega.txt");
    WriteBytes(omega, "\xCE\xA9");
    system.openAnswers = {omega};
    Click("frmProject", "cmdBrowse");
    Click("frmProject", "cmdAddFile");
    EXPECT_EQ(Entries(), QStringList{omega});
    const QString project = PathOf("p.tvp");
    Save(project);
    // Since the list is UTF-8, its line has the same bytes as the name on disk.
    EXPECT_EQ(Bytes(project), QFile::encodeName(omega) + "\r\n");
    // Makes sure that the comparison above really was with a UTF-8 name and not with one that lost
    // its omega in the encoding.
    EXPECT_TRUE(QFile::encodeName(omega).contains("\xCE\xA9mega.txt"));

    // Emptied so that the entry can only come back from the file.
    List()->clear();
    Open(project);
    EXPECT_EQ(Entries(), QStringList{omega});
    Click("frmProject", "cmdOpenFiles");
    ASSERT_NE(workspace->ActiveDocument(), nullptr);
    EXPECT_EQ(workspace->ActiveDocument()->Caption(), omega);
    // The document holds the file's two bytes as they are, not one decoded character.
    EXPECT_EQ(ActiveBox().Document().Text(), "\xCE\xA9");
    EXPECT_TRUE(system.messages.empty());
}

TEST_F(frmProjectTest, SaveProjectRefusesAnEntryThatWouldNotReadBackAndWritesNothing)
{
    // An opening quote starts a quoted item that ends at the next quote, so this would be read as
    // "x" with text left over.
    const QString entry = "\"x\" y.txt";
    // The last entry has the same trouble, but the message names only the first one found, and the
    // plain entry before them is not written either.
    for (const QString &listed : {QString("C:\\a.txt"), entry, QString("\"a\"b")})
        Add(listed);
    Save(PathOf("project.tvp"));
    EXPECT_EQ(Messages(),
              std::vector<std::string>{
                  QString("The entry \"%1\" cannot be saved in a project list: its double quote "
                          "would not read back as written|Save Project|48")
                      .arg(entry)
                      .toStdString()});
    // Refused before the file dialog is shown, so the user is not asked for a name in vain.
    EXPECT_TRUE(system.saveFilters.empty());
    EXPECT_TRUE(FolderEntries().isEmpty());
}

TEST_F(frmProjectTest, AProjectFileThatCannotBeReadOrWrittenIsReportedAndChangesNothing)
{
    Add("kept");
    const QString missing = PathOf("missing.tvp");
    Open(missing);
    // A folder exists but cannot be read as a file, so the reason in the message differs from that
    // of the missing one.
    Open(folder.path());
    // The name could be written, but the folder it should go into does not exist.
    const QString nowhere = PathOf("no such folder/p.tvp");
    Save(nowhere);
    Open(""); // a cancelled dialog does nothing at all
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{
                  QString("Could not open the project \"%1\": No such file or directory|Open "
                          "Project|48")
                      .arg(missing)
                      .toStdString(),
                  QString("Could not open the project \"%1\": Is a directory|Open Project|48")
                      .arg(folder.path())
                      .toStdString(),
                  QString("Could not save the project \"%1\": No such file or directory|Save "
                          "Project|48")
                      .arg(nowhere)
                      .toStdString()}));
    EXPECT_EQ(Entries(), QStringList{"kept"});
    // Trying to open a missing project must not create it.
    EXPECT_FALSE(QFile::exists(missing));
    // The failed save leaves nothing behind in the folder, not even a partial file.
    EXPECT_TRUE(FolderEntries().isEmpty());
}

// A project list is saved as any text file is, so a save of it cut short leaves a copy of its old
// content too; opening and saving the list name that copy.
TEST_F(frmProjectTest, OpenAndSaveProjectNameTheCopyThatAnInterruptedSaveLeft)
{
    const QString path = PathOf("p.tvp");
    WriteBytes(path, "a.txt\r\n");
    const QString copy = PathOf(".p.tvp.tavelin-copy-1");
    WriteBytes(copy, "old.txt\r\n");
    // Both actions succeed here; the notice comes in addition to the work and does not replace it.
    Open(path);
    Save(path);
    const std::string notice = QString("A save of \"%1\" was interrupted before it finished. The "
                                       "file's old content is kept in \"%2\".")
                                   .arg(path, copy)
                                   .toStdString();
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{notice + "|Open Project|64", notice + "|Save Project|64"}));
    // Opening added the item once, and saving did not touch the list.
    EXPECT_EQ(Entries(), QStringList{"a.txt"});
    // The copy is only named: the later successful save neither removes nor overwrites it.
    EXPECT_EQ(Bytes(copy), "old.txt\r\n");
}

TEST_F(frmProjectTest, OpenAllFilesNowOpensInListOrderGoesOnAfterFailuresAndCloses)
{
    WriteBytes(PathOf("a.txt"), "A");
    WriteBytes(PathOf("b.txt"), "B");
    QDir(folder.path()).mkdir("sub");
    // The second and third entries must fail, being a folder and an empty name. The fourth does
    // not exist on disk but still gets a window.
    const QStringList entries{
        PathOf("a.txt"), PathOf("sub"), "", PathOf("new.txt"), PathOf("b.txt")};
    for (const QString &entry : entries)
        Add(entry);
    // A NUL in a project list's line: the system would read the name only up to it, "b.txt".
    List()->addItem(PathOf("b.txt") + QChar(0) + "c.txt");
    Click("frmProject", "cmdOpenFiles");

    std::vector<QString> captions;
    for (documents::frmChild *document : workspace->Documents())
        captions.push_back(document->Caption());
    // Windows are created in list order, and the failures between them leave no empty window
    // behind.
    EXPECT_EQ(captions, (std::vector<QString>{entries[0], entries[3], entries[4]}));
    EXPECT_EQ(workspace->ActiveDocument()->Caption(), entries[4]);
    EXPECT_EQ(ActiveBox().Document().Text(), "B");
    // One message each for the folder, the empty name and the name with the NUL. Fatal, because
    // the third is accessed by its index below.
    ASSERT_EQ(system.messages.size(), 3u);
    for (const auto &message : system.messages)
        EXPECT_TRUE(message.text.startsWith("Could not open")) << message.text.toStdString();
    EXPECT_TRUE(system.messages[2].text.endsWith("\": its name holds a NUL character"));
    // Failures do not keep the dialog open.
    EXPECT_EQ(Dialog("frmProject"), nullptr);
    // The window for the missing file carries its name, but opening does not create the file.
    EXPECT_FALSE(QFile::exists(PathOf("new.txt")));
}

TEST_F(frmProjectTest, OpenAllFilesNowWithAnEmptyListJustCloses)
{
    // An empty list is no obstacle here, whereas saving one is refused with a message.
    Click("frmProject", "cmdOpenFiles");
    EXPECT_EQ(Dialog("frmProject"), nullptr);
    EXPECT_TRUE(workspace->Documents().empty());
}

} // namespace
