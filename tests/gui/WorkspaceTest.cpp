// The workspace's window count, active document and numbering, and the document window itself.
#include "DocumentsFixture.h"
#include "documents/WindowBatch.h"
#include "documents/frmChild.h"
#include "platform/DocumentIcon.h"
#include "platform/DocumentTextBox.h"
#include "platform/FontAdvancesCache.h"
#include "platform/Twips.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <map>
#include <memory>
#include <new>

using documents::frmChild;

namespace {

// Opens, closes and batches document windows through the fixture's workspace and checks what it
// reports against the windows themselves. One window is counted before any document is open;
// documents and tool dialogs add to that count, and a new document takes the count before it as
// its number. Documents leave the count on closing, tool dialogs only once destroyed, which may
// need the event loop to run. Two closing tests need no workspace: they check HasPath and the
// drawn document icon.
class WorkspaceTest : public DocumentsFixture
{
protected:
    // Each item of the window's menu with its keys (Ctrl+F4 for Close) and check mark.
    static QStringList MenuItems(const frmChild &window)
    {
        // One string for each action, so two windows' menus can be compared as whole lists, order
        // included.
        QStringList items;
        for (const QAction *action : window.systemMenu()->actions()) {
            items << QString("%1 %2 %3")
                         .arg(action->text(),
                              QKeySequence::listToString(action->shortcuts()),
                              action->isChecked() ? "checked" : "");
        }
        return items;
    }

    // A modeless tool dialog as the shell makes them: deleted when closed.
    QDialog *OpenToolDialog(const QString &name)
    {
        auto *dialog = new QDialog(&mainWindow);
        dialog->setObjectName(name);
        // Closing only schedules the deletion, which the event loop carries out later; callers
        // mustn't use the pointer after that.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        workspace->AddToolDialog(dialog);
        dialog->show();
        return dialog;
    }
};

TEST_F(WorkspaceTest, NewDocumentNumbersByTheWindowsOpenBeforeIt)
{
    frmChild *first = workspace->NewDocument();
    EXPECT_EQ(first->Caption(), "Untitled (1)");
    EXPECT_EQ(workspace->NewDocument()->Caption(), "Untitled (2)");

    QDialog *find = OpenToolDialog("frmFind");
    // Main count 1, two documents and the dialog make 4 windows before this one, so number 3 is
    // skipped.
    EXPECT_EQ(workspace->NewDocument()->Caption(), "Untitled (4)");

    // Numbers repeat once windows close: they count windows, not documents made.
    first->close();
    // Deleted outright, because after close() the dialog would still count until the event loop
    // ran. Of the five windows, closing the first document and deleting the dialog leaves three,
    // so the next document is again number 3.
    delete find;
    EXPECT_EQ(workspace->OpenWindowCount(), 3);
    EXPECT_EQ(workspace->NewDocument()->Caption(), "Untitled (3)");
}

// A batch of windows that fails part-way (it ran out of memory) takes back what it made, and only
// that; a batch that is done keeps its windows.
TEST_F(WorkspaceTest, ABatchThatFailsPartWayLeavesNothingBehind)
{
    frmChild *open = workspace->NewDocument();
    open->txtEdit().Document().SetText("kept");
    // As the main window has it.
    const Qt::ScrollBarPolicy policy = Qt::ScrollBarAsNeeded;
    // Set to a known value, so that the checks below can tell it was put back.
    area->setHorizontalScrollBarPolicy(policy);
    const auto fonts = std::make_shared<platform::FontAdvancesCache>();
    const auto makeInBatch = [&](documents::WindowBatch &batch) {
        auto *window = new frmChild(system, QString(), QIcon(), fonts, area->viewport());
        // Only windows given to the batch are its to take back, which is why the document opened
        // earlier survives.
        batch.Add(*window);
        area->addSubWindow(window);
        // While a batch is alive the area's horizontal scroll bar is held off; both ways out of a
        // batch must restore the earlier policy.
        EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    };
    // The throw leaves the block without Keep, so the batch's destructor runs during unwinding and
    // has to remove both windows.
    EXPECT_THROW(
        {
            documents::WindowBatch batch(*area);
            makeInBatch(batch);
            makeInBatch(batch);
            throw std::bad_alloc();
        },
        std::bad_alloc);
    EXPECT_EQ(workspace->Documents(), std::vector<frmChild *>{open});
    EXPECT_EQ(open->txtEdit().Document().Text(), "kept");
    EXPECT_EQ(area->horizontalScrollBarPolicy(), policy);

    std::vector<frmChild *> kept;
    {
        documents::WindowBatch batch(*area);
        makeInBatch(batch);
        // Keep hands over the windows and gives up the right to remove them, so they outlive the
        // batch at the end of this block.
        kept = batch.Keep();
    }
    EXPECT_EQ(workspace->Documents(), (std::vector<frmChild *>{open, kept.front()}));
    EXPECT_EQ(area->horizontalScrollBarPolicy(), policy);
}

// Windows opened together are painted with fewer requests than one by one; what shows must still
// be what a full repaint of the area shows.
TEST_F(WorkspaceTest, WindowsOpenedTogetherShowWhatAFullRepaintShows)
{
    // Stops the caret blinking, which could otherwise make the two pictures differ.
    QApplication::setCursorFlashTime(0);
    workspace->NewDocument()->txtEdit().Document().SetText("the window open before");
    const auto onScreen = [this] {
        // Lets pending paints finish first, so the picture shows what the requests made so far
        // have led to.
        QCoreApplication::processEvents();
        const QWidget *viewport = area->viewport();
        const QPoint at = viewport->mapTo(&mainWindow, QPoint(0, 0));
        // Reads the pixels already on the screen in the viewport's place. QWidget::grab would
        // paint the widgets anew and hide a missing update.
        return QGuiApplication::primaryScreen()
            ->grabWindow(mainWindow.winId(), at.x(), at.y(), viewport->width(), viewport->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    // The picture is dropped; the call is made so that the first window is painted before the
    // others arrive.
    onScreen();
    const std::vector<frmChild *> windows = workspace->NewDocuments(QStringList(30, QString()));
    // Index 28 is the last but one of 30, so its repaint happens beneath window 29 and must not
    // show through it.
    windows[28]->txtEdit().Document().SetText("text in the window under the last");
    const QImage shown = onScreen();
    // grab() renders the whole viewport afresh and serves as the reference; both pictures are in
    // the same format, so the comparison is of pixels alone.
    EXPECT_TRUE(shown == area->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

TEST_F(WorkspaceTest, NewDocumentsMakesManyAtOnceAsNewDocumentWouldOneByOne)
{
    // Made on its own as the model: every window of the batch is compared with its flags, sizes,
    // options and menu.
    const frmChild *single = workspace->NewDocument();
    const Qt::ScrollBarPolicy policy = area->horizontalScrollBarPolicy();
    // A given caption is kept; the empty ones are numbered as NewDocument would number them.
    QStringList captions(40, QString());
    captions[5] = "/home/user/notes.txt";
    const std::vector<frmChild *> windows = workspace->NewDocuments(captions);
    ASSERT_EQ(windows.size(), 40u);
    EXPECT_EQ(workspace->Documents().size(), 41u);
    EXPECT_EQ(workspace->ActiveDocument(), windows.back());
    // A widget reports focus only while its window is active, so this wait has to come before the
    // hasFocus check.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
    EXPECT_TRUE(windows.back()->txtEdit().hasFocus());
    // Stacking order runs from bottom to top, so the last entry is the window in front.
    EXPECT_EQ(area->subWindowList(QMdiArea::StackingOrder).back(), windows.back());
    EXPECT_EQ(area->horizontalScrollBarPolicy(), policy);
    const QRect viewport = area->viewport()->rect();
    for (std::size_t n = 0; n < windows.size(); ++n) {
        SCOPED_TRACE(n);
        frmChild *window = windows[n];
        // Two windows count before the batch, so index 0 is "Untitled (2)". The window with a
        // given caption still uses up a number: index 4 is 6, index 5 keeps its path and index 6
        // is 8.
        EXPECT_EQ(window->Caption(), n == 5 ? captions[5] : QString("Untitled (%1)").arg(n + 2));
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->isEnabled());
        EXPECT_EQ(window->windowFlags(), single->windowFlags());
        EXPECT_EQ(window->txtEdit().size(), single->txtEdit().size());
        EXPECT_EQ(window->windowTitle(), window->Caption());
        // Windows opened together may be dragged past the area's edge as a single one may.
        EXPECT_EQ(window->testOption(QMdiSubWindow::AllowOutsideAreaHorizontally),
                  single->testOption(QMdiSubWindow::AllowOutsideAreaHorizontally));
        EXPECT_EQ(window->testOption(QMdiSubWindow::AllowOutsideAreaVertically),
                  single->testOption(QMdiSubWindow::AllowOutsideAreaVertically));
        EXPECT_EQ(MenuItems(*window), MenuItems(*single));
        // A cascade that starts again at the corner rather than leave the area.
        EXPECT_TRUE(viewport.contains(window->geometry())) << window->geometry().x();
        // A window at x 0 begins a new cascade and may be higher than the one before; each other
        // window must be lower than its predecessor.
        if (n > 0 && window->x() > 0) {
            EXPECT_GT(window->pos().y(), windows[n - 1]->pos().y());
        }
    }
    // An empty list makes no windows and gives back an empty result.
    EXPECT_TRUE(workspace->NewDocuments({}).empty());
    EXPECT_EQ(workspace->NewDocuments({"/home/user/one.txt"}).front()->Caption(),
              "/home/user/one.txt");
}

TEST_F(WorkspaceTest, NewDocumentIsActiveFocusedUnchangedAndFilledByItsTextBox)
{
    // With one document already open, the second has to take over as the active one.
    workspace->NewDocument();
    frmChild *window = workspace->NewDocument();
    EXPECT_EQ(workspace->ActiveDocument(), window);
    EXPECT_EQ(window->objectName(), "frmChild");
    EXPECT_EQ(window->mdiArea(), area);
    EXPECT_FALSE(window->IsChanged());
    EXPECT_TRUE(window->txtEdit().Document().Text().empty());
    EXPECT_FALSE(window->windowIcon().isNull());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
    EXPECT_TRUE(window->txtEdit().hasFocus());

    // A twip is 1/1440 of an inch, so at 96 dots per inch this comes to 273 by 192 pixels.
    EXPECT_EQ(window->txtEdit().size(), platform::TwipsToPixels(QSize(4095, 2880)));
    // Grows the window by different amounts each way, so a text box that followed in one direction
    // only would be noticed.
    window->resize(window->size() + QSize(37, 23));
    EXPECT_EQ(window->txtEdit().geometry(), window->contentsRect());
}

TEST_F(WorkspaceTest, TypingSetsIsChangedAndLoadingDoesNot)
{
    frmChild *window = workspace->NewDocument();
    // Loading comes first, while the flag is still clear, so a load that set it would show.
    window->txtEdit().LoadText("loaded\r\n");
    EXPECT_FALSE(window->IsChanged());
    QTest::keyClicks(&window->txtEdit(), "x");
    EXPECT_TRUE(window->IsChanged());
}

TEST_F(WorkspaceTest, ActiveDocumentStaysWhileAToolDialogHasTheFocus)
{
    EXPECT_EQ(workspace->ActiveDocument(), nullptr);
    frmChild *first = workspace->NewDocument();
    frmChild *second = workspace->NewDocument();
    QDialog *dialog = OpenToolDialog("frmCount");
    // Takes the activation away from the main window; the workspace must still name the document
    // last active.
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    // On X11 the area then has no active child; the offscreen platform keeps it.
    EXPECT_EQ(workspace->ActiveDocument(), second);

    second->close();
    // Closing the active document makes the remaining one active, even though the dialog is still
    // open.
    EXPECT_EQ(workspace->ActiveDocument(), first);
    first->close();
    EXPECT_EQ(workspace->ActiveDocument(), nullptr);
}

TEST_F(WorkspaceTest, ToolDialogsCountUntilDestroyedAndAreFoundByName)
{
    workspace->NewDocument();
    QDialog *dialog = OpenToolDialog("frmFind");
    // One window at the start, the document and the dialog.
    EXPECT_EQ(workspace->OpenWindowCount(), 3);
    EXPECT_EQ(workspace->ToolDialog("frmFind"), dialog);
    EXPECT_EQ(workspace->ToolDialog("frmReplace"), nullptr);

    dialog->close();
    // The dialog is destroyed from the event loop, so the count is polled until it falls rather
    // than read at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return workspace->OpenWindowCount() == 2; }));
    EXPECT_EQ(workspace->ToolDialog("frmFind"), nullptr);
}

TEST_F(WorkspaceTest, ClosedDocumentIsNoLongerCounted)
{
    frmChild *window = workspace->NewDocument();
    EXPECT_EQ(workspace->OpenWindowCount(), 2);
    // The count and the list are read straight after close(), with no events processed between: a
    // closed document must drop out at once.
    ASSERT_TRUE(window->close());
    EXPECT_EQ(workspace->OpenWindowCount(), 1);
    EXPECT_TRUE(workspace->Documents().empty());
}

TEST_F(WorkspaceTest, CaptionShowsThePathAsGiven)
{
    // Qt takes "[*]" in a title for the changed mark and leaves it out.
    const auto titleBar = [this](const QString &caption) {
        frmChild *window = workspace->NewDocument();
        window->SetCaption(caption);
        EXPECT_EQ(window->Caption(), caption);
        // Both windows get the same size; pictures of different sizes would be unequal whatever
        // their titles showed.
        window->resize(400, 200);
        const QImage image = window->grab().toImage();
        window->close();
        return image;
    };
    // Only the titles differ, so if "[*]" were swallowed both pictures would be the same.
    EXPECT_NE(titleBar("notes[*].txt"), titleBar("notes.txt"));
}

TEST(HasPathTest, DriveLettersAndAbsolutePathsCountUncPathsDoNot)
{
    // A path is a drive letter with a colon and backslash, or anything that starts with "/".
    // "C:/notes/a.txt" fails for its forward slash, and "notes/a.txt" because it is relative.
    const std::map<QString, bool> cases{
        {"C:\\notes\\a.txt", true},
        {"d:\\", true},
        {"/home/user/a.txt", true},
        {"/", true},
        {"\\\\server\\share\\a.txt", false},
        {"Untitled (1)", false},
        {"notes/a.txt", false},
        {"C:/notes/a.txt", false},
        {"", false},
    };
    for (const auto &[caption, expected] : cases) {
        SCOPED_TRACE(caption.toStdString());
        EXPECT_EQ(documents::HasPath(caption), expected);
    }
}

TEST(DocumentIconTest, RuledWhiteSheetWithRedHeadingAndCurledCorner)
{
    const auto &palette = platform::IconPalette();
    for (const int size : {32, 16}) {
        SCOPED_TRACE(size);
        const QImage image = platform::DocumentIconImage(size);
        ASSERT_EQ(image.size(), QSize(size, size));
        std::map<QRgb, int> opaque;
        int redInHeading = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QRgb pixel = image.pixel(x, y);
                // Pixels are either fully clear or fully opaque; the clear ones are left out of
                // the colour count.
                if (qAlpha(pixel) == 0)
                    continue;
                ASSERT_EQ(qAlpha(pixel), 255);
                // An opaque pixel must match a palette entry exactly, so a blended edge colour
                // would fail here.
                ASSERT_NE(std::find(palette.begin(), palette.end(), pixel), palette.end());
                ++opaque[pixel];
                // The limit is eight rows at both sizes: the top quarter of the large icon and the
                // top half of the small one.
                if (pixel == qRgb(255, 0, 0) && y < 8)
                    ++redInHeading;
            }
        }
        // Compares by count, not by colour, to find the shade that covers the most pixels.
        const auto mostCommon = std::max_element(
            opaque.begin(), opaque.end(), [](auto &a, auto &b) { return a.second < b.second; });
        EXPECT_EQ(mostCommon->first, qRgb(255, 255, 255));
        EXPECT_GE(redInHeading, 30);           // the letters of NOTE
        // Looking up a colour that wasn't drawn adds it with a count of 0, so a missing colour
        // fails the comparison.
        EXPECT_GT(opaque[qRgb(0, 0, 128)], 0); // the rules
        // The lower right corner is folded away; the lower left one is the sheet's.
        EXPECT_EQ(qAlpha(image.pixel(size - 2, size - 2)), 0);
        // The point is (8, 30) in the large icon and (4, 14) in the small one, level with the
        // clear point checked on the right.
        EXPECT_EQ(qAlpha(image.pixel(size / 4, size - 2)), 255);
    }
}

} // namespace
