// The Colors/Fonts dialog: each button acts on the document active at the click, shows "No files
// open." when only it and the main window are open, keeps its font and colour between uses, and
// changes nothing when the font or colour dialog is cancelled.
#include "DialogFixture.h"
#include "documents/DocumentFiles.h"
#include "shell/ToolDialogCommands.h"

namespace {

// The fixture's system object answers the font and colour dialogs from queues and records each
// call with the value the dialog started at. The tests queue their answers, press the buttons, and
// compare the attributes of whole documents. A font starts from the active document, while one
// colour is shared by both colour buttons and lives as long as the dialog does. An empty optional
// in a queue means that the user cancelled.
const core::Color Red = core::Color::Rgb(255, 0, 0);
const core::Color Blue = core::Color::Rgb(0, 0, 255);
const core::FontRecord Chosen{"Verdana", true, true, 14.0f};

// The comparison covers all three members, so a button that changes one attribute too many fails
// the test.
struct Attributes
{
    core::Color fore;
    core::Color back;
    core::FontRecord font;
    friend bool operator==(const Attributes &, const Attributes &) = default;
};

// Returns copies, so a snapshot can still be compared after its document has changed or been
// closed.
Attributes Of(const documents::frmChild *document)
{
    const platform::DocumentTextBox &box = document->txtEdit();
    return {box.ForeColor(), box.BackColor(), box.Font()};
}

class frmFontsColorsTest : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        shell::ShowFontsColors(*workspace);
    }
    void Press(const char *button) const { Click("frmFontsColors", button); }
};

TEST_F(frmFontsColorsTest, WithNoOtherWindowEveryButtonSaysNoFilesOpen)
{
    for (const char *button : {"cmdFont", "cmdFcolor", "cmdBcolor"}) {
        SCOPED_TRACE(button);
        // Cleared for each button, so that every one has to show the message itself, and exactly
        // once.
        system.messages.clear();
        Press(button);
        EXPECT_EQ(Messages(), std::vector<std::string>{"No files open.|Error.|48"});
    }
    // The notice comes instead of the font or colour dialog, not before it.
    EXPECT_EQ(system.fontCalls + system.colorCalls, 0);
}

TEST_F(frmFontsColorsTest, WithAnotherToolDialogButNoDocumentNothingHappens)
{
    // The About box is enough to silence the notice: what counts is another open window, not a
    // document.
    shell::ShowAbout(*workspace);
    for (const char *button : {"cmdFont", "cmdFcolor", "cmdBcolor"})
        Press(button);
    EXPECT_TRUE(system.messages.empty());
    EXPECT_EQ(system.fontCalls + system.colorCalls, 0);
}

TEST_F(frmFontsColorsTest, ChoicesGoToTheActiveDocumentAloneAndNewWindowsStartWithTheDefaults)
{
    const QString path = PathOf("a.txt");
    WriteBytes(path, "text");
    documents::frmChild *first = documents::OpenFileInNewWindow(*workspace, path);
    // Taken before any button is pressed; the windows opened later are measured against it.
    const Attributes defaults = Of(first);
    EXPECT_EQ(defaults.font, core::FontRecord{});
    documents::frmChild *second = NewDocumentWith("");
    shell::ShowFind(*workspace);

    Activate(first);
    system.fontAnswers = {Chosen};
    // Answers are used in the order of the presses: Red goes to the text, Blue to the background.
    system.colorAnswers = {Red, Blue};
    Press("cmdFont");
    Press("cmdFcolor");
    Press("cmdBcolor");
    EXPECT_EQ(Of(first), (Attributes{Red, Blue, Chosen}));
    EXPECT_EQ(Of(second), defaults);
    EXPECT_EQ(Of(NewDocumentWith("")), defaults);

    first->close();
    // The same path opened again starts with the defaults, so the choices are not remembered for a
    // file.
    EXPECT_EQ(Of(documents::OpenFileInNewWindow(*workspace, path)), defaults);
}

TEST_F(frmFontsColorsTest, ACancelledDialogChangesNothing)
{
    documents::frmChild *document = NewDocumentWith("");
    system.colorAnswers = {Red, std::nullopt, std::nullopt};
    system.fontAnswers = {std::nullopt};
    Press("cmdFcolor");
    Press("cmdBcolor"); // would paint the background in the text colour chosen before
    Press("cmdFcolor");
    Press("cmdFont");
    // Read from a window made after the presses, so this also fits only if Red stayed with the one
    // document.
    const Attributes defaults = Of(NewDocumentWith(""));
    EXPECT_EQ(Of(document), (Attributes{Red, defaults.back, defaults.font}));
    EXPECT_EQ(system.colorCalls, 3);
    EXPECT_EQ(system.fontCalls, 1);
}

TEST_F(frmFontsColorsTest, TheFontDialogStartsAtTheDocumentsFontTheColourOneAtTheLastChoice)
{
    // Stays untouched until the end, so its font still differs from the one chosen last.
    documents::frmChild *plain = NewDocumentWith("");
    NewDocumentWith("");
    system.colorAnswers = {Red, std::nullopt};
    system.fontAnswers = {Chosen, std::nullopt, std::nullopt};
    Press("cmdFcolor");
    Press("cmdBcolor");
    Press("cmdFont");
    Press("cmdFont");
    Activate(plain);
    Press("cmdFont");
    // The background button started at Red, which was chosen for the text.
    EXPECT_EQ(system.colorInitials.back(), Red);
    // The second press starts at the font just given to the document. The third starts at the
    // default again, because the active document is now the one left alone, so the last choice
    // does not carry over.
    EXPECT_EQ(system.fontInitials,
              (std::vector<core::FontRecord>{core::FontRecord{}, Chosen, core::FontRecord{}}));

    Press("cmdOK");
    shell::ShowFontsColors(*workspace);
    Press("cmdFcolor");
    // Closing forgets the colour: the reopened dialog starts where the very first press did, not
    // at Red.
    EXPECT_EQ(system.colorInitials.back(), system.colorInitials.front());
}

} // namespace
