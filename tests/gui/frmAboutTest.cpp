// The About box: the main window's icon, the name in its font and colour, our own four lines,
// and OK (also by Enter) closing it.
#include "DialogFixture.h"
#include "platform/MainWindowIcon.h"
#include "shell/ToolDialogCommands.h"

#include <QTest>

namespace {

// A modal-looking box is checked from outside: the fixture opens it before each test, and the
// tests look its labels up by object name and compare picture, fonts, colour and sizes with fixed
// values or with what the platform code supplies. The last test closes it from the keyboard and
// expects the lookup to find nothing.
class frmAboutTest : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        shell::ShowAbout(*workspace);
    }
};

TEST_F(frmAboutTest, ShowsTheMainWindowIconAndTheNameInDarkRedVerdana)
{
    const QImage icon = Find<QLabel>("frmAbout", "Image1")->pixmap().toImage();
    // Both pictures go to one pixel format first, because QImage compares unequal when the formats
    // differ, even with the same pixels.
    EXPECT_EQ(icon.convertToFormat(QImage::Format_ARGB32),
              platform::MainWindowIconImage(32).convertToFormat(QImage::Format_ARGB32));

    const QLabel *name = Find<QLabel>("frmAbout", "lblTavelin");
    EXPECT_EQ(name->font().family(), "Verdana");
    EXPECT_EQ(name->font().pointSizeF(), 18.0);
    EXPECT_TRUE(name->font().bold());
    EXPECT_EQ(name->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    EXPECT_TRUE(Find<QLabel>("frmAbout", "Label1")->font().italic());
    const QFont notice = Find<QLabel>("frmAbout", "Label2")->font();
    EXPECT_EQ(notice.family(), "Courier New");
    EXPECT_TRUE(notice.bold() && notice.italic());
}

TEST_F(frmAboutTest, FourLinesOfOurOwnThatFitTheirPlaces)
{
    for (const char *line : {"Label3", "Label4", "Label5", "Label2"}) {
        SCOPED_TRACE(line);
        const QLabel *label = Find<QLabel>("frmAbout", line);
        EXPECT_FALSE(label->text().isEmpty());
        // The size hint is the width the text needs in the label's own font, so a longer text or
        // larger font fails here instead of being cut off on screen.
        EXPECT_LE(label->sizeHint().width(), label->width());
    }
}

TEST_F(frmAboutTest, EnterPressesOk)
{
    QTest::keyClick(Dialog("frmAbout"), Qt::Key_Return);
    // Runs a deletion put off by deleteLater, which would otherwise wait for an event loop, before
    // the lookup below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Dialog("frmAbout"), nullptr);
}

} // namespace
