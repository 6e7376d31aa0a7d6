// The main window's start-up, its timer, New File and Close, the HTML toolbar switch, the status
// bar and the closing of the main window.
#include "MainWindowFixture.h"
#include "core/Search.h"
#include "documents/ActiveBuffer.h"
#include "platform/DocumentIcon.h"
#include "platform/MainWindowIcon.h"
#include "platform/Twips.h"
#include "shell/HtmlToolbar.h"
#include "shell/MainStatusBar.h"

#include <QFontInfo>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <algorithm>

using documents::frmChild;

namespace {

using mdiParentTest = MainWindowFixture;

TEST_F(mdiParentTest, StartsMaximisedWithOneUntitledDocumentAndTheToolbarHidden)
{
    EXPECT_EQ(window->objectName(), "mdiParent");
    EXPECT_EQ(window->windowTitle(), "Tavelin 1.0");
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window->normalGeometry(), platform::TwipsToPixels(QRect(900, 2580, 11565, 6735)));
    ASSERT_EQ(Workspace().Documents().size(), 1u);
    EXPECT_EQ(Active().Caption(), "Untitled (1)");
    EXPECT_FALSE(Active().IsChanged());
    EXPECT_FALSE(window->tlbHTML().isVisible());
    EXPECT_FALSE(Item("mnuHTML").isChecked());
    EXPECT_TRUE(Item("mnuHTML").isCheckable());
    for (QAction *item : window->Menus().DocumentMenuItems())
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    EXPECT_TRUE(window->tmrFormCount().isActive());
    EXPECT_EQ(window->tmrFormCount().interval(), 250);
    const QList<QSize> iconSizes = window->windowIcon().availableSizes();
    EXPECT_TRUE(iconSizes.contains(QSize(32, 32)) && iconSizes.contains(QSize(16, 16)));
}

TEST_F(mdiParentTest, InsertTimeDateCaptionsShowTheStampsOfStartUpAndStaySo)
{
    const char *expected[] = {
        "May 01, 2000", "May 01, 2000 (9:40 PM)", "9:40 PM", "05-01-2000, 21:40:07", "05-01-2000"};
    system.clock = {"12-31-2001", "00:05:09", 2};
    window->FormCountTick();
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(Item(QString("mnuDate%1").arg(n)).text(), expected[n - 1]) << n;
}

TEST_F(mdiParentTest, TimerTickSwitchesTheSixteenDocumentItemsByTheWindowCount)
{
    CloseAllDocuments();
    const std::vector<QAction *> &items = window->Menus().DocumentMenuItems();
    ASSERT_EQ(items.size(), 16u);
    EXPECT_TRUE(items.front()->isEnabled()) << "the items follow only at the next tick";

    window->FormCountTick();
    for (QAction *item : items)
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    // A disabled submenu takes its items along, so their shortcuts cannot fire.
    EXPECT_FALSE(Item("mnuDate1").isEnabled());
    EXPECT_FALSE(Item("mnuConUpper").isEnabled());
    for (const char *always : {"mnuNewFile",
                               "mnuClose",
                               "mnuRun",
                               "mnuCalc",
                               "mnuColors",
                               "mnuHTML",
                               "mnuExit",
                               "mnuOpenFile",
                               "mnuSysFiles",
                               "mnuNewProj"})
        EXPECT_TRUE(Item(always).isEnabled()) << always;

    // A tool dialog counts as an open window, so the items come back with no document.
    QDialog *find = OpenToolDialog("frmFind");
    window->FormCountTick();
    for (QAction *item : items)
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    EXPECT_TRUE(Item("mnuDate5").isEnabled());
    find->close();
}

TEST_F(mdiParentTest, DisabledItemsIgnoreTheirShortcutsWhileOthersStillWork)
{
    CloseAllDocuments();
    window->FormCountTick();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    int stamps = 0;
    QObject::connect(&Item("mnuDate1"), &QAction::triggered, [&stamps] { ++stamps; });
    QTest::keyClick(window.get(), Qt::Key_F1, Qt::ShiftModifier);
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(stamps, 0);
    EXPECT_TRUE(system.saveFilters.empty());

    QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(Workspace().Documents().size(), 1u);
    EXPECT_EQ(Active().Caption(), "Untitled (1)");
}

// Editor components often bind some of these keys themselves; the menus must still get them from
// the text box.
struct ShortcutRow
{
    const char *item;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

class ShortcutFromTextBoxTest : public MainWindowFixture,
                                public ::testing::WithParamInterface<ShortcutRow>
{
};

TEST_P(ShortcutFromTextBoxTest, ReachesItsMenuItem)
{
    const ShortcutRow row = GetParam();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_TRUE(ActiveBox().hasFocus());
    int triggered = 0;
    QObject::connect(&Item(row.item), &QAction::triggered, [&triggered] { ++triggered; });
    QTest::keyClick(&ActiveBox(), row.key, row.modifiers);
    EXPECT_EQ(triggered, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Menus,
    ShortcutFromTextBoxTest,
    ::testing::Values(ShortcutRow{"mnuNewFile", Qt::Key_N, Qt::ControlModifier},
                      ShortcutRow{"mnuNewProj", Qt::Key_J, Qt::ControlModifier},
                      ShortcutRow{"mnuOpenFile", Qt::Key_O, Qt::ControlModifier},
                      ShortcutRow{"mnuSysFiles", Qt::Key_T, Qt::ControlModifier},
                      ShortcutRow{"mnuClose", Qt::Key_Q, Qt::ControlModifier},
                      ShortcutRow{"mnuSaveFile", Qt::Key_S, Qt::ControlModifier},
                      ShortcutRow{"mnuFind", Qt::Key_F, Qt::ControlModifier},
                      ShortcutRow{"mnuFreplace", Qt::Key_R, Qt::ControlModifier},
                      ShortcutRow{"mnuInsChar", Qt::Key_I, Qt::ControlModifier},
                      ShortcutRow{"mnuDate1", Qt::Key_F1, Qt::ShiftModifier},
                      ShortcutRow{"mnuDate5", Qt::Key_F5, Qt::ShiftModifier}),
    [](const auto &info) { return std::string(info.param.item); });

TEST_F(mdiParentTest, NewFileNumbersByTheOpenWindows)
{
    Trigger("mnuNewFile");
    EXPECT_EQ(Active().Caption(), "Untitled (2)");
    OpenToolDialog("frmFind");
    Trigger("mnuNewFile");
    EXPECT_EQ(Active().Caption(), "Untitled (4)");
}

TEST_F(mdiParentTest, CloseActsOnlyOnAnActiveDocument)
{
    QDialog *find = OpenToolDialog("frmFind");
    Trigger("mnuClose");
    EXPECT_TRUE(Workspace().Documents().empty());
    Trigger("mnuClose");
    EXPECT_TRUE(find->isVisible());
    EXPECT_TRUE(system.messages.empty());
}

TEST_F(mdiParentTest, CloseOfAChangedDocumentAsksAndCancelKeepsIt)
{
    ActiveBox().Document().SetSelText("kept");
    Trigger("mnuClose");
    ASSERT_EQ(system.messages.size(), 1u);
    EXPECT_EQ(system.messages[0].title, "Save Changes?");
    ASSERT_EQ(Workspace().Documents().size(), 1u);
    EXPECT_EQ(ActiveBox().Document().Text(), "kept");
}

TEST_F(mdiParentTest, HtmlToolbarItemSwitchesTheStripAndItsCheckMarkTogether)
{
    Trigger("mnuHTML");
    EXPECT_TRUE(window->tlbHTML().isVisible());
    EXPECT_TRUE(Item("mnuHTML").isChecked());
    EXPECT_EQ(window->tlbHTML().y(), 0);
    EXPECT_EQ(window->tlbHTML().width(), window->centralWidget()->width());
    const QMdiArea *area = &Workspace().Area();
    EXPECT_TRUE(QTest::qWaitFor([&] { return area->y() == window->tlbHTML().height(); }))
        << "the documents move down below it";

    Trigger("mnuHTML");
    EXPECT_FALSE(window->tlbHTML().isVisible());
    EXPECT_FALSE(Item("mnuHTML").isChecked());
    EXPECT_TRUE(QTest::qWaitFor([&] { return area->y() == 0; }));
}

TEST_F(mdiParentTest, StatusBarShowsTheClockAndDimsTheModesThatAreOff)
{
    shell::MainStatusBar &bar = window->StatusBar1();
    EXPECT_EQ(bar.objectName(), "StatusBar1");
    system.clock = {"07-04-2003", "08:09:10", 2};
    bar.Refresh();
    // The offscreen platform tells no lock states, so CAPS and NUM say nothing.
    const char *texts[]
        = {"07-04-2003", "08:09:10", "", "", "", "INS", "Ln 1, Col 1", "UTF-8", "CR LF", ""};
    for (int i = 0; i < shell::MainStatusBar::PanelCount; ++i)
        EXPECT_EQ(bar.Panel(i).text(), texts[i]) << i;
    EXPECT_EQ(bar.Panel(2).frameShape(), QFrame::NoFrame);
    EXPECT_FALSE(bar.Panel(5).isEnabled());

    ActiveBox().SetOverwriting(true);
    bar.Refresh();
    EXPECT_TRUE(bar.Panel(5).isEnabled());
}

// The panels that give up their width on a narrow bar still take it on a common screen: the
// encoding and line breaks were once laid out zero pixels wide at 1024 pixels.
TEST_F(mdiParentTest, StatusBarShowsTheEncodingAndLineBreaksOnACommonScreen)
{
    window->resize(1024, 700);
    shell::MainStatusBar &bar = window->StatusBar1();
    for (const int index :
         {shell::MainStatusBar::EncodingPanel, shell::MainStatusBar::LineBreakPanel}) {
        const QLabel &panel = bar.Panel(index);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return panel.width() > panel.fontMetrics().horizontalAdvance(panel.text());
        })) << panel.objectName().toStdString()
            << " is " << panel.width() << " pixels wide";
    }
}

// A lock the window system tells is named and dimmed while off; one it does not tell (Wayland,
// offscreen) leaves the panel empty instead of showing the lock as off.
TEST_F(mdiParentTest, LockPanelsShowOnlyTheStatesTheWindowSystemTells)
{
    shell::KeyStates keys;
    shell::MainStatusBar bar(
        system, [&] { return keys; }, [] { return nullptr; });
    constexpr int caps = shell::MainStatusBar::CapsPanel;
    constexpr int num = shell::MainStatusBar::NumPanel;
    // Last, unknown again after a known state: the names go as well.
    for (const std::optional<bool> state : {std::optional<bool>(), {false}, {true}, {}}) {
        SCOPED_TRACE(state ? (*state ? "on" : "off") : "unknown");
        keys.capsLock = state;
        keys.numLock = state;
        bar.Refresh();
        EXPECT_EQ(bar.Panel(caps).text(), state ? "CAPS" : "");
        EXPECT_EQ(bar.Panel(num).text(), state ? "NUM" : "");
        EXPECT_EQ(bar.Panel(caps).isEnabled(), state.value_or(false));
        EXPECT_EQ(bar.Panel(num).isEnabled(), state.value_or(false));
    }
}

// The caret's place and the changed mark follow the active document: its edits and caret moves
// at the next refresh, a switch to another window at once.
TEST_F(mdiParentTest, StatusBarShowsTheCaretsPlaceAndUnsavedChangesOfTheActiveDocument)
{
    shell::MainStatusBar &bar = window->StatusBar1();
    const auto place = [&] { return bar.Panel(shell::MainStatusBar::PlacePanel).text(); };
    const auto changed = [&] { return bar.Panel(shell::MainStatusBar::ChangedPanel).text(); };
    documents::frmChild &first = Active();
    first.txtEdit().LoadText("one\r\n\ttwo");
    first.txtEdit().Document().SetSelStart(9);
    bar.Refresh();
    EXPECT_EQ(place(), "Ln 2, Col 12");
    EXPECT_EQ(changed(), "");

    QTest::keyClicks(&first.txtEdit(), "x");
    bar.Refresh();
    EXPECT_EQ(place(), "Ln 2, Col 13");
    EXPECT_EQ(changed(), "Modified");

    documents::frmChild &second = *Workspace().NewDocument();
    EXPECT_EQ(place(), "Ln 1, Col 1");
    EXPECT_EQ(changed(), "");
    Workspace().Area().setActiveSubWindow(&first);
    EXPECT_EQ(place(), "Ln 2, Col 13");
    EXPECT_EQ(changed(), "Modified");

    system.messageAnswers = {platform::ResultNo};
    second.close();
    first.close(); // answered No: the changes go
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    bar.Refresh();
    EXPECT_EQ(place(), "");
    EXPECT_EQ(changed(), "");
}

// The document's own handlers update the panels as the command returns: no refresh, no turn of
// the event loop, for a command's caret move, an edit and a save; only the place of a caret far
// into a long line waits for the timer, so that typing there costs no counting of the line.
TEST_F(mdiParentTest, StatusBarFollowsTheActiveDocumentAsACommandReturns)
{
    shell::MainStatusBar &bar = window->StatusBar1();
    const auto shown = [&] {
        return bar.Panel(shell::MainStatusBar::PlacePanel).text() + " "
               + bar.Panel(shell::MainStatusBar::ChangedPanel).text();
    };
    documents::frmChild &document = Active();
    document.txtEdit().LoadText("one\r\n\ttwo one");
    const auto find = [&](const char *text) {
        std::int32_t searchStart = 1;
        core::FindNext(documents::ActiveBuffer(Workspace()),
                       documents::ActiveView(Workspace()),
                       text,
                       true,
                       searchStart);
    };
    find("two");
    EXPECT_EQ(shown(), "Ln 2, Col 12 ");
    Trigger("mnuSelectAll");
    EXPECT_EQ(shown(), "Ln 2, Col 16 ");
    Trigger("mnuDelete");
    EXPECT_EQ(shown(), "Ln 1, Col 1 Modified");
    document.SetIsChanged(false);
    EXPECT_EQ(shown(), "Ln 1, Col 1 ");

    document.txtEdit().LoadText(std::string(100000, 'x'));
    document.Document().SetSelStart(100000);
    EXPECT_EQ(shown(), "Ln 1, Col 1 ");
    bar.Refresh();
    EXPECT_EQ(shown(), "Ln 1, Col 100001 ");
    document.Document().SetSelStart(10);
    EXPECT_EQ(shown(), "Ln 1, Col 11 ");
}

// The answers that stop the closing of the main window, each given for the first of two changed
// documents.
struct StopRow
{
    const char *name;
    int answer;
    QString savePath; // the save dialog's answer after Yes; "" cancels it
};

class ExitStopTest : public MainWindowFixture, public ::testing::WithParamInterface<StopRow>
{
};

TEST_P(ExitStopTest, KeepsTheProgramRunningWithTheDocumentsNotYetClosed)
{
    const StopRow row = GetParam();
    ActiveBox().Document().SetSelText("first");
    Trigger("mnuNewFile");
    ActiveBox().Document().SetSelText("second");
    QDialog *find = OpenToolDialog("frmFind");
    system.messageAnswers = {row.answer};
    system.saveAnswers = {row.savePath};

    Trigger("mnuExit");
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(find->isVisible());
    EXPECT_EQ(Workspace().Documents().size(), 2u);
    const bool askedOnce = std::count_if(system.messages.begin(),
                                         system.messages.end(),
                                         [](const auto &m) { return m.title == "Save Changes?"; })
                           == 1;
    EXPECT_TRUE(askedOnce);
}

INSTANTIATE_TEST_SUITE_P(
    Answers,
    ExitStopTest,
    ::testing::Values(
        StopRow{"Cancel", platform::ResultCancel, ""},
        StopRow{"YesThenSaveDialogCancelled", platform::ResultYes, ""},
        StopRow{"YesThenSaveFails", platform::ResultYes, "/nonexistent-folder-of-tavelin/a.txt"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(mdiParentTest, ExitAsksForEveryChangedDocumentInFrontThenClosesEverything)
{
    ActiveBox().Document().SetSelText("first");
    Active().showMinimized();
    Trigger("mnuNewFile");
    Trigger("mnuNewFile");
    ActiveBox().Document().SetSelText("third");
    QPointer<QDialog> find = OpenToolDialog("frmFind");
    system.messageAnswers = {platform::ResultNo, platform::ResultNo};
    // Each question is asked with its window active, on top and not minimised.
    std::vector<QString> inFront;
    system.whileShowingMessage = [&] {
        documents::frmChild &active = Active();
        const auto stacking
            = window->findChild<QMdiArea *>()->subWindowList(QMdiArea::StackingOrder);
        if (stacking.back() == &active && !active.isMinimized())
            inFront.push_back(active.Caption());
    };

    Trigger("mnuExit");
    EXPECT_EQ(inFront, (std::vector<QString>{"Untitled (1)", "Untitled (3)"}));
    EXPECT_EQ(system.messages.size(), 2u);
    EXPECT_TRUE(Workspace().Documents().empty());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(find.isNull() || !find->isVisible());
}

TEST_F(mdiParentTest, ScrollBarsReachADocumentWindowPastTheAreasEdge)
{
    auto *area = window->findChild<QMdiArea *>();
    QCoreApplication::processEvents();
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    Active().move(area->viewport()->width() - 20, area->viewport()->height() - 20);
    QCoreApplication::processEvents();
    EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    EXPECT_TRUE(area->viewport()->rect().contains(Active().geometry()));
}

// The desktop's larger icons are the 32-pixel drawing scaled by whole steps, so they keep its
// colours and every pixel of it becomes a square block.
TEST(MainWindowIconTest, DrawsEveryWholeScaleInTheSixteenColours)
{
    for (int size : {16, 32, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage image = platform::MainWindowIconImage(size);
        ASSERT_EQ(image.size(), QSize(size, size));
        const auto &palette = platform::IconPalette();
        int opaque = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qAlpha(pixel) == 0)
                    continue;
                ++opaque;
                ASSERT_NE(std::find(palette.begin(), palette.end(), pixel), palette.end())
                    << x << "," << y;
            }
        }
        EXPECT_GT(opaque, size * size / 2);
        const int drawing = platform::MainWindowIconDrawingSize(size);
        EXPECT_EQ(image, platform::MainWindowIconImage(drawing).scaled(size, size));
    }
}

// Where the requested face is missing, every control must fall back to the same one, or the
// captions of the toolbar and the status bar come out in another face and size than the dialogs'.
TEST_F(mdiParentTest, ToolbarStatusBarAndDialogsShowTheSameFace)
{
    Trigger("mnuFind");
    const QWidget *find = Workspace().ToolDialog("frmFind");
    ASSERT_TRUE(find);
    const QString face = QFontInfo(find->font()).family();
    EXPECT_EQ(QFontInfo(window->tlbHTML().font()).family(), face);
    EXPECT_EQ(QFontInfo(window->StatusBar1().font()).family(), face);
}

} // namespace
