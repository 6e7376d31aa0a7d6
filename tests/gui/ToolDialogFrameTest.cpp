// Every tool dialog as its menu command opens it: caption, place and size, title bar, task bar
// entry, default button, keyboard order and captions; counted while open, closed by Escape,
// forgotten when closed, and shown again as the same instance while open.
#include "DialogFixture.h"
#include "dialogs/MultiLineTextBox.h"
#include "platform/Twips.h"
#include "shell/ToolDialogCommands.h"

#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// One form as it should look and behave. The name is the key to the dialog and also becomes the
// suffix of the test name.
struct FrameCase
{
    const char *name;
    void (*show)(documents::Workspace &);
    QString caption;
    // Left, top, width and height in twips, converted to pixels before the comparison.
    QRect twips;
    bool closeButton;
    bool inTaskBar;
    const char *defaultButton;              // "" for none
    // Topmost rows expect one topmost call for each show, Focused rows expect the dialog to become
    // the active window, and Shown rows expect no topmost call.
    enum { Shown, Topmost, Focused } after; // what the menu command does after showing it
    // Begins with the control that has the focus when the dialog opens, so the first entry pins
    // the initial focus as well.
    std::vector<QString> tabOrder;
    // Pairs of control name and caption, looked up one by one, so their order carries no meaning.
    std::vector<std::pair<const char *, QString>> captions;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FrameCase. Failures then name the form instead of dumping the bytes of the struct.
void PrintTo(const FrameCase &row, std::ostream *out)
{
    *out << row.name;
}

const std::vector<FrameCase> &Cases()
{
    // Built once on the first call and then shared, so the table is ready whenever the test
    // registration below asks for it during static initialisation.
    static const std::vector<FrameCase> cases{
        {"frmFind",
         shell::ShowFind,
         "Find...",
         {3840, 2580, 4215, 1515},
         false,
         true,
         "cmdNext",
         FrameCase::Topmost,
         {"txtFind", "cmdCancel", "optTrue", "optFalse", "cmdNext", "cmdReset"},
         {{"lblFind", "Find:"},
          {"cmdCancel", "Cancel"},
          {"fraCaseSense", "Case Sensitive:"},
          {"optTrue", "True"},
          {"optFalse", "False"},
          {"cmdNext", "Next"},
          {"lblStart", "1"},
          {"cmdReset", "Reset"}}},
        {"frmReplace",
         shell::ShowReplace,
         "Find...Replace",
         {3315, 2145, 4380, 2085},
         false,
         false,
         "cmdReplaceNext",
         FrameCase::Topmost,
         {"txtFind",
          "txtReplace",
          "optTrue",
          "optFalse",
          "cmdReplaceNext",
          "cmdReplaceAll",
          "cmdReset",
          "cmdCancel"},
         {{"lblFind", "Find:"},
          {"lblReplace", "Replace With:"},
          {"fraCaseSense", "Case Sensitive:"},
          {"cmdReplaceNext", "Replace Next"},
          {"cmdReplaceAll", "Replace All"},
          {"cmdReset", "Reset Entries"},
          {"cmdCancel", "Cancel"},
          {"lblPos", "1"},
          {"lblOcc", "0"}}},
        {"frmCount",
         shell::ShowCount,
         "Word/Character Count",
         {3270, 2205, 2775, 2430},
         false,
         false,
         "cmdOK",
         FrameCase::Shown,
         {"cmdOK"},
         {{"fraWords", "Words (length / 4):"}, {"fraChar", "Characters:"}, {"cmdOK", "OK"}}},
        {"frmCountOcc",
         shell::ShowCountOcc,
         "Count Occurences",
         {1455, 1995, 4635, 1500},
         false,
         false,
         "cmdCount",
         FrameCase::Shown,
         {"txtCount", "cmdCount", "cmdCancel"},
         {{"lbl", "Trigger:"},
          {"fraTotal", "Total Occurences:"},
          {"cmdCount", "Count"},
          {"cmdCancel", "Cancel"},
          {"lblTotalOcc", "0"}}},
        {"frmInsChar",
         shell::ShowInsChar,
         "Insert Character",
         {4200, 3795, 3270, 1725},
         false,
         false,
         "cmdInsert",
         FrameCase::Focused,
         {"lstChar1", "lstChar2", "cmdClear", "txtChar", "cmdInsert", "cmdCancel"},
         {{"cmdClear", "Clear"}, {"cmdInsert", "Insert"}, {"cmdCancel", "Cancel"}}},
        {"frmGenerate",
         shell::ShowGenerate,
         "Random Generator",
         {4335, 3810, 3540, 1275},
         false,
         false,
         "",
         FrameCase::Focused,
         {"txtRandom", "gencmd", "cboSelect", "cmdInsert", "cmdCancel"},
         {{"gencmd", "Generate"}, {"cmdInsert", "Insert"}, {"cmdCancel", "Cancel"}}},
        {"frmFontsColors",
         shell::ShowFontsColors,
         "Change Colors/Fonts",
         {3915, 3045, 3525, 3045},
         true,
         false,
         "",
         FrameCase::Shown,
         {"cmdFont", "cmdFcolor", "cmdBcolor", "cmdOK"},
         {{"cmdFont", "Change Font Name/Attributes"},
          {"cmdFcolor", "Change Font Color"},
          {"cmdBcolor", "Change Background Color"},
          {"Label1",
           "Note: The colors selected only affect the current window/file that is selected."},
          {"cmdOK", "OK"}}},
        {"frmAbout",
         shell::ShowAbout,
         "About...",
         {1650, 2130, 4575, 2550},
         true,
         false,
         "cmdOK",
         FrameCase::Shown,
         {"cmdOK"},
         {{"lblTavelin", "Tavelin"}, {"cmdOK", "OK"}, {"Label1", "(version 1.0)"}}},
        {"frmProject",
         shell::ShowProject,
         "Edit Project Layout",
         {2910, 2235, 4605, 3900},
         true,
         false,
         "",
         FrameCase::Shown,
         {"txtFilename",
          "lstProject",
          "cmdBrowse",
          "cmdAddFile",
          "cmdRemove",
          "cmdSave",
          "cmdOpenProj",
          "cmdCancel",
          "cmdOpenFiles"},
         {{"lblFilename", "Filename:"},
          {"cmdBrowse", "Browse"},
          {"cmdAddFile", "Add File"},
          {"cmdRemove", "Remove File"},
          {"cmdSave", "Save Project"},
          {"cmdOpenProj", "Open Project"},
          {"cmdCancel", "Done"},
          {"cmdOpenFiles", "Open All Files Now"}}},
    };
    return cases;
}

// The named widgets of the focus chain that take Tab focus, from the one that has the focus. (Of a
// pair of option buttons, a Tab press then stops only at the selected one.)
std::vector<QString> TabOrder(QWidget *dialog)
{
    std::vector<QString> order;
    QWidget *start = dialog->focusWidget();
    // Without a focused widget there is no starting point, and the empty result fails against any
    // row that lists controls.
    if (!start)
        return order;
    QWidget *widget = start;
    // Qt's focus chain is a ring, so the walk ends when it comes back to its start. Testing the
    // condition last lets the start itself be looked at first.
    do {
        const QString name = widget->objectName();
        // Leaves out what Tab cannot reach or the user cannot see, along with unnamed widgets and
        // Qt's internal children, whose names begin with qt_. Visibility is judged relative to the
        // dialog, so it does not depend on the dialog being on screen.
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(dialog) && !name.isEmpty()
            && !name.startsWith("qt_"))
            order.push_back(name);
        widget = widget->nextInFocusChain();
    } while (widget != start);
    return order;
}

QString CaptionOf(QWidget *control)
{
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    // The common base class covers push buttons and option buttons alike.
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return button->text();
    if (auto *frame = qobject_cast<QGroupBox *>(control))
        return frame->title();
    // Also the result for a null pointer, because qobject_cast passes null through. A control that
    // is absent then fails the comparison instead of crashing.
    return "<no caption>";
}

class ToolDialogFrameTest : public DialogFixture, public ::testing::WithParamInterface<FrameCase>
{
};

TEST_P(ToolDialogFrameTest, OpensAsItsFormSays)
{
    const FrameCase &form = GetParam();
    form.show(*workspace);
    auto *dialog = qobject_cast<QDialog *>(Dialog(form.name));
    // Everything below dereferences the dialog, so a missing one, or one that is no QDialog, ends
    // the test here.
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), form.caption);
    EXPECT_EQ(dialog->geometry(), platform::TwipsToPixels(form.twips));
    // Equal limits mean that the user cannot resize the dialog.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    const Qt::WindowFlags flags = dialog->windowFlags();
    EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), form.closeButton);
    EXPECT_EQ(flags.testFlag(Qt::WindowSystemMenuHint), form.closeButton);
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // A dialog with a parent is owned by that window and gets no task bar entry of its own, so
    // only the row with inTaskBar set, frmFind, must have no parent.
    EXPECT_EQ(dialog->parentWidget() == nullptr, form.inTaskBar);

    QString defaultButton;
    // Searches all descendants, including buttons inside group boxes. If none is the default the
    // string stays null, which QString treats as equal to the "" of the row.
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->isDefault())
            defaultButton = button->objectName();
    }
    EXPECT_EQ(defaultButton, form.defaultButton);
    EXPECT_EQ(TabOrder(dialog), form.tabOrder);
    // Every text box takes every character; none is kept to a code page.
    for (QLineEdit *box : dialog->findChildren<QLineEdit *>())
        EXPECT_EQ(box->validator(), nullptr) << box->objectName().toStdString();
    // The cast succeeds only for the project's own multi-line box, so a plain QPlainTextEdit
    // placed in a form fails here.
    for (QPlainTextEdit *box : dialog->findChildren<QPlainTextEdit *>())
        EXPECT_NE(qobject_cast<dialogs::MultiLineTextBox *>(box), nullptr)
            << box->objectName().toStdString();
    for (const auto &[name, caption] : form.captions) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CaptionOf(Find(form.name, name)), caption);
    }
}

TEST_P(ToolDialogFrameTest, IsCountedWhileOpenAndShownAgainAsTheSameInstanceAlsoFromMinimised)
{
    const FrameCase &form = GetParam();
    workspace->NewDocument();
    form.show(*workspace);
    QWidget *dialog = Dialog(form.name);
    // The dialog adds one to the count: 3 while it is open and 2 once it is closed at the end.
    EXPECT_EQ(workspace->OpenWindowCount(), 3);
    // Made topmost before it is first shown, so it appears once rather than twice.
    if (form.after == FrameCase::Topmost) {
        // The fake notes at each topmost call whether the window was visible. The first entry must
        // be false, and the check for an empty list guards the access to it.
        ASSERT_FALSE(system.topmostWhileVisible.empty());
        EXPECT_FALSE(system.topmostWhileVisible.front());
    }

    dialog->hide(); // a menu command shows a hidden one again, too
    form.show(*workspace);
    // The same pointer shows that hiding did not destroy the dialog and that the command made no
    // second one. The count of 3 below shows it was not counted twice either.
    EXPECT_EQ(Dialog(form.name), dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(workspace->OpenWindowCount(), 3);
    // And one that a window manager minimised, though asked to offer no such button.
    dialog->showMinimized();
    form.show(*workspace);
    EXPECT_FALSE(dialog->isMinimized());
    EXPECT_TRUE(dialog->isVisible());
    // The form was shown three times, first new, then hidden, then minimised, and each show must
    // make it topmost again, which gives 3 calls. Other forms must make none.
    EXPECT_EQ(system.topmost.size(), form.after == FrameCase::Topmost ? 3u : 0u);
    for (QWidget *window : system.topmost)
        EXPECT_EQ(window, dialog);
    if (form.after == FrameCase::Focused) {
        // Activation arrives from the window system as an event, so the test waits for it instead
        // of asking at once.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    }

    // Closing it the window manager's way forgets it, like its own closing button.
    dialog->close();
    // Deferred deletions normally run only when control returns to the event loop, which does not
    // happen inside the test. Delivering them by hand lets the next lines see the dialog gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Dialog(form.name), nullptr);
    EXPECT_EQ(workspace->OpenWindowCount(), 2);
}

// Wherever the focus is in it, Escape closes the dialog as its Cancel or close box does.
TEST_P(ToolDialogFrameTest, EscapeClosesIt)
{
    const FrameCase &form = GetParam();
    form.show(*workspace);
    // Taken while the dialog is open, so each pass below must end at one less.
    const int open = workspace->OpenWindowCount();
    QWidget *dialog = Dialog(form.name);
    std::vector<QString> focusable = form.tabOrder;
    // A form with no Tab stops still gets one pass, in which the empty name sends the key to the
    // dialog itself.
    if (focusable.empty())
        focusable.push_back(QString());
    for (const QString &name : focusable) {
        SCOPED_TRACE(name.toStdString());
        // The first pass finds the dialog already open. Each later one needs a new instance,
        // because the Escape before it destroyed the last, so frmFind with its six stops is opened
        // and closed six times.
        form.show(*workspace);
        dialog = Dialog(form.name);
        ASSERT_NE(dialog, nullptr);
        // Looked up afresh in every pass, since a pointer from the previous one would refer to a
        // deleted widget.
        QWidget *target = name.isEmpty() ? dialog : dialog->findChild<QWidget *>(name);
        ASSERT_NE(target, nullptr);
        // The key goes straight to the control, whether or not it has the focus, so a text box or
        // list that swallowed Escape would leave the dialog open and fail.
        QTest::keyClick(target, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Dialog(form.name), nullptr);
        EXPECT_EQ(workspace->OpenWindowCount(), open - 1);
    }
    // Closing by Escape must not ask or report anything, in any of the passes.
    EXPECT_TRUE(system.messages.empty());
}

// The last argument names each case after its form, as in EscapeClosesIt/frmFind, instead of by
// index. GoogleTest needs these names to be unique and made of letters, digits and underscores, so
// a new row's name must keep to that.
INSTANTIATE_TEST_SUITE_P(Forms,
                         ToolDialogFrameTest,
                         ::testing::ValuesIn(Cases()),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
