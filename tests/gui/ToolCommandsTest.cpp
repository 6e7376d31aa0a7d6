// Tools > Manipulation and Tools > Insert Time/Date on the real text box, and the Run submenu.
#include "MainWindowFixture.h"

namespace {

// One case on a Windows-1252 document. The offsets and lengths count bytes, which match characters
// there because the code page uses one byte for each.
struct ManipulationRow
{
    const char *item;
    std::string text;
    std::size_t selStart;
    std::size_t selLength;
    // The whole document afterwards, not just the transformed part, so text touched outside the
    // selection fails too.
    std::string expected;
};

class ManipulationTest : public MainWindowFixture,
                         public ::testing::WithParamInterface<ManipulationRow>
{
};

TEST_P(ManipulationTest, ReplacesTheSelectionByItsTransformWithTheCaretAfterIt)
{
    const ManipulationRow &row = GetParam();
    // Must come before the text is selected: a new document is UTF-8, where a lone byte such as
    // \xC9 is no character and the byte offsets of the rows would not hold.
    UseWindows1252();
    Select(row.text, row.selStart, row.selLength);
    Trigger(row.item);
    EXPECT_EQ(ActiveBox().Document().Text(), row.expected);
    // The length of the transform is what remains of the expected text once the unselected bytes
    // are taken off. For "[Ab1-z\xC9]" with 6 selected that is 5 - (8 - 6) = 3, so the caret
    // belongs at 1 + 3 = 4.
    const std::size_t transformedLength = row.expected.size() - (row.text.size() - row.selLength);
    EXPECT_EQ(ActiveBox().Document().SelStart(), row.selStart + transformedLength);
    EXPECT_EQ(ActiveBox().Document().SelLength(), 0u);
}

// The rows pin the edges: Reverse goes byte by byte and turns \r\n into \n\r, the two Remove items
// leave \xC9 and \xB2 alone, \xDF has no single-byte capital and stays, and an empty selection
// changes nothing. The split literals keep the following "e" from being read as part of the hex
// escape.
INSTANTIATE_TEST_SUITE_P(
    Items,
    ManipulationTest,
    ::testing::Values(ManipulationRow{"mnuReverse", "xab\r\ncx", 1, 5, "xc\n\rbax"},
                      ManipulationRow{"mnuRemLetters", "[Ab1-z\xC9]", 1, 6, "[1-\xC9]"},
                      ManipulationRow{"mnuRemNumbers", "a1b22c\xB2", 0, 7, "abc\xB2"},
                      ManipulationRow{"mnuConUpper", "abc def", 0, 3, "ABC def"},
                      ManipulationRow{"mnuConUpper",
                                      "stra\xDF"
                                      "e",
                                      0,
                                      6,
                                      "STRA\xDF"
                                      "E"},
                      ManipulationRow{"mnuConLower", "ABC \xC9T\xC9", 4, 3, "ABC \xE9t\xE9"},
                      ManipulationRow{"mnuConUpper", "abc", 1, 0, "abc"}));

// A new document is UTF-8: the transforms go by code points and Unicode case mapping.
TEST_F(MainWindowFixture, ManipulationOfAUtf8DocumentKeepsItsCharactersWhole)
{
    const struct
    {
        const char *item;
        std::string text, expected;
        // The first row has 7 bytes but 3 characters, so a caret counted in bytes would show at
        // once.
        std::size_t caret; // in characters, after the whole text
    } rows[]{
        {"mnuReverse",
         "a\xF0\x9F\x98\x80\xC3\xA9",
         "\xC3\xA9\xF0\x9F\x98\x80"
         "a",
         3},
        {"mnuConUpper",
         "stra\xC3\x9F"
         "e \xCF\x89\xC3\xA9",
         "STRA\xC3\x9F"
         "E \xCE\xA9\xC3\x89",
         9},
        {"mnuConLower", "\xCE\xA9\xC3\x89X", "\xCF\x89\xC3\xA9x", 3},
        {"mnuRemLetters",
         "a\xC3\xA9"
         "1b",
         "\xC3\xA9"
         "1",
         2},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.item);
        ActiveBox().LoadText(std::string(row.text), core::TextFormat{});
        // Selecting as many characters as the document holds covers the whole text, so the caret
        // must end up behind the last character.
        ActiveBox().Document().SetSelLength(ActiveBox().Document().CharacterCount());
        Trigger(row.item);
        EXPECT_EQ(ActiveBox().Document().Text(), row.expected);
        EXPECT_EQ(ActiveBox().Document().SelStart(), row.caret);
    }
}

TEST_F(MainWindowFixture, InsertTimeDateInsertsTheStampOfTheClickNotOfTheCaption)
{
    // Set after the window was built, so the menu captions still show the earlier time while a
    // click has to read this one.
    system.clock = {"12-31-2001", "12:05:09", 2};
    const struct
    {
        int n;
        // Twelve o'clock appears as 0 in the short time, so 12:05:09 gives "0:05 PM", while items
        // 4 and 5 repeat the clock's own strings.
        std::string stamp;
    } rows[] = {{1, "December 31, 2001"},
                {2, "December 31, 2001 (0:05 PM)"},
                {3, "0:05 PM"},
                {4, "12-31-2001, 12:05:09"},
                {5, "12-31-2001"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.n);
        // The selection is "[sel]", so the stamp must replace it and not just be inserted. Item 1
        // adds 17 characters and leaves the caret at 18.
        Select("a[sel]b", 1, 5);
        Trigger(QString("mnuDate%1").arg(row.n));
        EXPECT_EQ(ActiveBox().Document().Text(), "a" + row.stamp + "b");
        EXPECT_EQ(ActiveBox().Document().SelStart(), 1 + row.stamp.size());
        EXPECT_TRUE(Active().IsChanged());
    }
    // The caption keeps its old time, which proves that the inserted text was not copied from it.
    EXPECT_EQ(Item("mnuDate3").text(), "9:40 PM");
}

TEST_F(MainWindowFixture, ToolCommandsDoNothingWithoutADocument)
{
    CloseAllDocuments();
    // A tool dialog stays open, so the commands are triggered with a window present but no
    // document to work on.
    OpenToolDialog("frmFind");
    window->FormCountTick();
    for (const char *item : {"mnuReverse", "mnuConUpper", "mnuDate1", "mnuDate4"})
        Trigger(item);
    EXPECT_TRUE(Workspace().Documents().empty());
    EXPECT_TRUE(system.messages.empty());
}

// Each Run item starts the first of its programs that PATH finds, with its arguments; this
// editor's own items start the running program's file as a separate editor.
struct RunRow
{
    const char *item;
    // The order here does not matter, since the command's own list of candidates decides: with
    // xcalc and kcalc both present, kcalc starts.
    QStringList onPath;
    QStringList started; // program, then arguments; empty: nothing starts
    QString message;     // shown instead
};

// Serves both as the scripted list of system files and as the arguments expected after
// --new-window.
const QStringList SystemFiles{"/etc/profile", "/etc/fstab", "/etc/environment", "/etc/hosts"};
const QString Editor = "/opt/tavelin/bin/tavelin";

// Names must match whole, so "galculator-old" does not count as galculator. The two editor items
// need nothing on PATH.
const RunRow RunRows[] = {
    {"mnuRegEdit", {"dconf-editor"}, {"/usr/bin/dconf-editor"}, {}},
    {"mnuRegEdit", {}, {}, "No registry editor program was found (tried dconf-editor)."},
    {"mnuSysEdit", {}, QStringList{Editor, "--new-window"} + SystemFiles, {}},
    {"mnuNotepad", {}, {Editor, "--new-window"}, {}},
    {"mnuWordpad", {"abiword", "libreoffice"}, {"/usr/bin/libreoffice", "--writer"}, {}},
    {"mnuWordpad", {"abiword"}, {"/usr/bin/abiword"}, {}},
    {"mnuWordpad", {}, {}, "No word processor program was found (tried libreoffice, abiword)."},
    {"mnuCalc", {"xcalc", "kcalc"}, {"/usr/bin/kcalc"}, {}},
    {"mnuCalc",
     {"galculator-old"},
     {},
     "No calculator program was found (tried gnome-calculator, kcalc, galculator, xcalc)."},
};

TEST_F(MainWindowFixture, RunStartsTheFirstProgramFoundAlsoWithNoDocument)
{
    CloseAllDocuments();
    window->FormCountTick();
    system.systemFilePaths = SystemFiles;
    for (const RunRow &row : RunRows) {
        SCOPED_TRACE(std::string(row.item) + " " + row.onPath.join(",").toStdString());
        // The fake system keeps its records across rows, so both lists are emptied before each
        // trigger.
        system.startedPrograms.clear();
        system.messages.clear();
        system.programsOnPath = row.onPath;
        Trigger(row.item);
        // An empty list in the row means that no start was recorded at all, which differs from one
        // start with an empty command line.
        EXPECT_EQ(system.startedPrograms,
                  row.started.isEmpty() ? std::vector<QStringList>{}
                                        : std::vector<QStringList>{row.started});
        if (row.message.isEmpty()) {
            EXPECT_TRUE(system.messages.empty());
            continue;
        }
        // Stops the test here if there is no message, as the next lines index the first one.
        ASSERT_EQ(system.messages.size(), 1u);
        EXPECT_EQ(system.messages[0].text, row.message);
        EXPECT_EQ(system.messages[0].title, "Run");
        EXPECT_EQ(system.messages[0].style, platform::ExclamationOk);
    }
}

TEST_F(MainWindowFixture, AFailedRunNamesTheProgramAndTheReason)
{
    // The program is found on PATH but its start fails, which takes a different path from a
    // program that is not found.
    system.startSucceeds = false;
    system.programsOnPath = {"gnome-calculator"};
    Trigger("mnuCalc");
    ASSERT_EQ(system.messages.size(), 1u);
    EXPECT_EQ(system.messages[0].text,
              "The program \"/usr/bin/gnome-calculator\" could not be started: scripted failure.");
    EXPECT_EQ(system.messages[0].style, platform::ExclamationOk);
    EXPECT_EQ(Workspace().Documents().size(), 1u);
}

} // namespace
