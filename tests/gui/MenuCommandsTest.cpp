// Each menu item reaches its own command: the tool dialogs it opens and the file commands it
// starts, told apart by what each one asks of the window system.
#include "MainWindowFixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Runs two tables of menu items against the real main window, one test for each row. The first
// table's test triggers an item twice and looks up its dialog by name in the Workspace. The
// second's gives the active document a path and a text, triggers the item, and reads what it left
// behind: file dialogs asked of the scripted window system, a file on disk, and the number of open
// documents.
struct DialogRow
{
    const char *item;
    const char *dialog;
};

class ToolDialogItemTest : public MainWindowFixture, public ::testing::WithParamInterface<DialogRow>
{
};

TEST_P(ToolDialogItemTest, OpensItsDialogOnce)
{
    Trigger(GetParam().item);
    QWidget *dialog = Workspace().ToolDialog(GetParam().dialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Workspace().ToolDialogs().size(), 1u);
    Trigger(GetParam().item);
    // The same pointer as before: the second trigger finds the open dialog and neither replaces it
    // nor adds another.
    EXPECT_EQ(Workspace().ToolDialog(GetParam().dialog), dialog);
    EXPECT_EQ(Workspace().ToolDialogs().size(), 1u);
    window->close(); // closes the dialog along with everything else
}

// The last argument names each test after its item, as in mnuFind. GoogleTest needs these names to
// be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Items,
                         ToolDialogItemTest,
                         ::testing::Values(DialogRow{"mnuNewProj", "frmProject"},
                                           DialogRow{"mnuFind", "frmFind"},
                                           DialogRow{"mnuFreplace", "frmReplace"},
                                           DialogRow{"mnuCount", "frmCount"},
                                           DialogRow{"mnuCountOccur", "frmCountOcc"},
                                           DialogRow{"mnuInsChar", "frmInsChar"},
                                           DialogRow{"mnuRandom", "frmGenerate"},
                                           DialogRow{"mnuColors", "frmFontsColors"},
                                           DialogRow{"mnuAboutTavelin", "frmAbout"}),
                         [](const auto &info) { return std::string(info.param.item); });

// The active document is a saved file; each item leaves its own trace.
struct FileRow
{
    const char *item;
    std::size_t openDialogs;
    std::size_t saveDialogs;
    bool writesTheFile;
    // Counts the document open from the start, so 1 means that no window was added.
    std::size_t documents;
};

class FileItemTest : public MainWindowFixture, public ::testing::WithParamInterface<FileRow>
{
};

TEST_P(FileItemTest, StartsItsOwnCommand)
{
    const FileRow &row = GetParam();
    QTemporaryDir folder;
    const QString path = folder.filePath("saved.txt");
    // Only the caption names the file; nothing is on disk yet. If it exists after the trigger, the
    // command wrote it.
    Active().SetCaption(path);
    ActiveBox().Document().SetText("text");
    // Paths in the temporary folder stand in for the real system files. Each opens in a window of
    // its own, which gives mnuSysFiles its 1 + 4 = 5 documents.
    for (const char *name : {"profile", "fstab", "environment", "hosts"})
        system.systemFilePaths << folder.filePath(name);

    Trigger(row.item);
    EXPECT_EQ(system.openFilters.size(), row.openDialogs);
    EXPECT_EQ(system.saveFilters.size(), row.saveDialogs);
    EXPECT_EQ(QFile::exists(path), row.writesTheFile);
    EXPECT_EQ(Workspace().Documents().size(), row.documents);
}

INSTANTIATE_TEST_SUITE_P(Items,
                         FileItemTest,
                         ::testing::Values(FileRow{"mnuOpenFile", 1, 0, false, 1},
                                           FileRow{"mnuInsTxt", 1, 0, false, 1},
                                           FileRow{"mnuSysFiles", 0, 0, false, 5},
                                           FileRow{"mnuSaveFile", 0, 0, true, 1},
                                           FileRow{"mnuSaveAs", 0, 1, false, 1}),
                         [](const auto &info) { return std::string(info.param.item); });

} // namespace
