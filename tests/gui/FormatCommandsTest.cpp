// View > Encoding and View > Line Breaks, the status bar panels that name the active document's
// format, and what enters an LF document through the commands.
#include "MainWindowFixture.h"
#include "documents/DocumentFiles.h"
#include "shell/HtmlToolbar.h"
#include "shell/MainStatusBar.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using core::LineBreakStyle;
using core::TextEncoding;
using core::TextFormat;

namespace {

class FormatCommandsTest : public MainWindowFixture
{
protected:
    // The active document holds text in format, unchanged.
    void Load(const std::string &text, const TextFormat &format) const
    {
        ActiveBox().LoadText(std::string(text), format);
        Active().SetIsChanged(false);
    }
    const TextFormat &Format() const { return ActiveBox().Document().Format(); }
    // The check marks, in menu order, and the two panels.
    std::string Checks() const
    {
        std::string checks;
        for (const char *name : {"mnuUtf8", "mnuWindows1252", "mnuCrLf", "mnuLf"})
            checks += Item(name).isChecked() ? "x" : "-";
        return checks;
    }
    QString Panels() const
    {
        shell::MainStatusBar &bar = window->StatusBar1();
        bar.Refresh();
        return bar.Panel(shell::MainStatusBar::EncodingPanel).text() + " "
               + bar.Panel(shell::MainStatusBar::LineBreakPanel).text();
    }
    QByteArray Saved()
    {
        system.saveAnswers = {folder.filePath("saved.txt")};
        documents::SaveDocumentAs(Active());
        QFile file(folder.filePath("saved.txt"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(not saved)");
    }

    QTemporaryDir folder;
};

TEST_F(FormatCommandsTest, PanelsAndCheckMarksFollowTheActiveDocument)
{
    Load("a\nb", {.encoding = TextEncoding::Windows1252, .lineBreaks = LineBreakStyle::Lf});
    documents::frmChild &first = Active();
    // The menu shows the marks of the moment it opens.
    emit Item("mnuLineBreaks").menu()->aboutToShow();
    EXPECT_EQ(Panels(), "Windows-1252 LF");
    EXPECT_EQ(Checks(), "-x-x");

    Trigger("mnuNewFile");
    EXPECT_EQ(Panels(), "UTF-8 CR LF");
    EXPECT_EQ(Checks(), "x-x-");
    Workspace().Area().setActiveSubWindow(&first);
    EXPECT_EQ(Checks(), "-x-x");

    CloseAllDocuments();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    emit Item("mnuEncoding").menu()->aboutToShow();
    EXPECT_EQ(Panels(), " ");
    EXPECT_EQ(Checks(), "----");
    EXPECT_FALSE(Item("mnuUtf8").isEnabled());
    Trigger("mnuLf"); // nothing to act on
    EXPECT_TRUE(system.messages.empty());
}

TEST_F(FormatCommandsTest, AConversionToWindows1252ThatMeetsAForeignCharacterIsRefused)
{
    Load("caf\xC3\xA9\r\nx\xCE\xA9", {});
    ActiveBox().Document().SetSelStart(2);
    Trigger("mnuWindows1252");
    ASSERT_EQ(system.messages.size(), 1u);
    EXPECT_EQ(system.messages[0].text,
              QString::fromUtf8("The document cannot be written in Windows-1252: it has no place "
                                "for the character \u201C\u03A9\u201D (U+03A9) in line 2. Nothing "
                                "was changed."));
    EXPECT_EQ(system.messages[0].title, "Encoding");
    EXPECT_EQ(system.messages[0].style, 48);
    EXPECT_EQ(ActiveBox().Document().Text(), "caf\xC3\xA9\r\nx\xCE\xA9");
    EXPECT_EQ(Format(), TextFormat{});
    EXPECT_FALSE(Active().IsChanged());
    EXPECT_EQ(ActiveBox().Document().SelStart(), 2u);
    EXPECT_EQ(Checks(), "x-x-");
}

// The characters stay as they are shown; their bytes change for the next save, in one undo step.
TEST_F(FormatCommandsTest, AConversionChangesTheBytesOfTheNextSaveNotTheCharacters)
{
    Load("\xC3\xA9\xE2\x82\xAC\r\n", {.byteOrderMark = true});
    Trigger("mnuWindows1252");
    EXPECT_TRUE(system.messages.empty());
    EXPECT_EQ(ActiveBox().Document().Text(), "\xE9\x80\r\n");
    EXPECT_EQ(ActiveBox().ShownText(0, 2), QString::fromUtf8("\u00E9\u20AC"));
    EXPECT_TRUE(Active().IsChanged());
    EXPECT_EQ(Checks(), "-xx-");
    EXPECT_EQ(Panels(), "Windows-1252 CR LF");
    EXPECT_EQ(Saved(), "\xE9\x80\r\n"); // the mark goes with UTF-8

    Trigger("mnuUtf8");
    EXPECT_EQ(ActiveBox().Document().Text(), "\xC3\xA9\xE2\x82\xAC\r\n");
    EXPECT_EQ(Checks(), "x-x-");
    ActiveBox().Undo();
    EXPECT_EQ(ActiveBox().Document().Text(), "\xE9\x80\r\n");
    EXPECT_EQ(Format().encoding, TextEncoding::Windows1252);
}

// An all-ASCII text has the same bytes in both, yet its next save differs (here: the mark).
TEST_F(FormatCommandsTest, AConversionOfAsciiTextStillCountsAsAChange)
{
    Load("plain", {.byteOrderMark = true});
    Trigger("mnuWindows1252");
    EXPECT_TRUE(Active().IsChanged());
    EXPECT_EQ(Saved(), "plain\r\n");
    Active().SetIsChanged(false);
    Trigger("mnuWindows1252"); // already so: nothing to do
    EXPECT_FALSE(Active().IsChanged());
}

TEST_F(FormatCommandsTest, LineBreaksConvertEveryBreakInOneUndoStep)
{
    Load("a\r\nb\nc\rd", {});
    Trigger("mnuLf");
    EXPECT_EQ(ActiveBox().Document().Text(), "a\nb\nc\nd");
    EXPECT_EQ(Checks(), "x--x");
    EXPECT_EQ(Panels(), "UTF-8 LF");
    EXPECT_TRUE(Active().IsChanged());
    EXPECT_EQ(Saved(), "a\nb\nc\nd\n");

    ActiveBox().Undo();
    EXPECT_EQ(ActiveBox().Document().Text(), "a\r\nb\nc\rd");
    EXPECT_EQ(Format().lineBreaks, LineBreakStyle::CrLf);
    ActiveBox().Redo();
    Trigger("mnuCrLf");
    EXPECT_EQ(ActiveBox().Document().Text(), "a\r\nb\r\nc\r\nd");
    EXPECT_EQ(Checks(), "x-x-");

    // A text without a break changes only its style, and still counts as changed.
    Load("one line", {});
    Trigger("mnuLf");
    EXPECT_TRUE(Active().IsChanged());
    EXPECT_EQ(Saved(), "one line\n");
}

// Enter, paste and a tag snippet into an LF file: it saves with LF alone.
TEST_F(FormatCommandsTest, AnLfFileEditedWithEnterPasteAndATagSnippetSavesWithLfAlone)
{
    const QString path = folder.filePath("script.sh");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\necho caf\xC3\xA9");
    }
    ASSERT_NE(documents::OpenFileInNewWindow(Workspace(), path), nullptr);
    ActiveBox().Document().SetSelStart(ActiveBox().Document().CharacterCount());
    QTest::keyClick(&ActiveBox(), Qt::Key_Return);
    QGuiApplication::clipboard()->setText("one\r\ntwo\rthree\n");
    Trigger("mnuPaste");
    ActiveBox().Document().SetSelText("x");
    ActiveBox().Document().SetSelStart(ActiveBox().Document().CharacterCount() - 1);
    ActiveBox().Document().SetSelLength(1);
    Trigger("mnuHTML");
    window->tlbHTML().Button("cmdB")->click();
    ASSERT_EQ(documents::SaveDocument(Active()), documents::SaveOutcome::Saved);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "#!/bin/sh\necho caf\xC3\xA9\none\ntwo\nthree\n<B>x</B>\n");
}

} // namespace
