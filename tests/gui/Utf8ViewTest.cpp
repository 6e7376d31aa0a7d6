// The document text box over a UTF-8 document: the caret, the mouse and Backspace over grapheme
// clusters, words by Unicode's boundaries, wrapping between clusters and East Asian characters,
// and rows drawn as Qt draws the same text.
#include "PlainScene.h"
#include "core/UnicodeText.h"
#include "platform/DocumentTextBox.h"
#include "platform/FontAdvances.h"
#include "platform/TextViewPainter.h"

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QTextLayout>
#include <QtMath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using platform::DocumentTextBox;

// Drives a live text box with key and mouse events and checks the byte offsets, text or pixels
// that result. The editing tests load a string through the fixture, place the caret with Select,
// send an event and read the outcome back from Document(), whose caret and line starts are UTF-8
// byte offsets. The click and wrapping tests walk the string with core::NextGraphemeBoundary to
// decide which offsets are legal. The drawing tests build their own box instead and paint one row
// twice, by Qt and by the view's painter, into images of the same size.
const core::TextFormat kUtf8;

class Utf8ViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The width decides where rows wrap and how far the click test sweeps, so changing it
        // changes what those tests cover.
        box.resize(400, 300);
        box.show();
    }

    // LoadText is given a copy, so a test can go on comparing the box with its own string.
    void Load(const std::string &text) { box.LoadText(std::string(text), kUtf8); }

    DocumentTextBox box;
};

// e with a combining acute, a family emoji of three people joined, a flag of two regional
// indicators, CR LF, and a Devanagari syllable of a consonant with a vowel sign.
const std::string kClusters = "e\u0301x\U0001F468\u200D\U0001F469\u200D\U0001F467"
                              "\U0001F1EF\U0001F1F5\r\n\u0915\u093F";
// The offsets build on one another, so a change to kClusters must be carried through here: 3 after
// the e, 4 after x, 22 after the family (three 4-byte people and two 3-byte joiners), 30 after the
// flag, 32 after CR LF. The string ends at 38, after two 3-byte Devanagari characters.
constexpr std::size_t kAfterE = 3;           // "e" and U+0301
constexpr std::size_t kAfterX = kAfterE + 1; // then x
constexpr std::size_t kAfterFamily = kAfterX + 4 + 3 + 4 + 3 + 4;
constexpr std::size_t kAfterFlag = kAfterFamily + 8;
constexpr std::size_t kAfterBreak = kAfterFlag + 2;

struct ClusterKeyCase
{
    const char *name;
    std::size_t caret; // bytes, as the document counts
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::size_t caretAfter;
    // Equal to caretAfter unless a selection is expected: Shift+Right over the family leaves the
    // anchor at 4 and the caret at 22.
    std::size_t anchorAfter;
    std::string text; // empty: unchanged
};

TEST_F(Utf8ViewTest, KeysStepOverGraphemeClustersAndBackspaceTakesOneCodePoint)
{
    const std::string none;
    // Arrows and Delete work on whole clusters, while Backspace removes one code point, CR LF
    // excepted. Backspace after the family goes from 22 to 18 and leaves the second joiner in
    // place; Delete before it removes all 18 bytes. After the Devanagari syllable Backspace goes
    // from 38 to 35 and keeps the consonant.
    const std::vector<ClusterKeyCase> cases = {
        {"Right over a letter and its mark", 0, Qt::Key_Right, {}, kAfterE, kAfterE, none},
        {"Left over a letter and its mark", kAfterE, Qt::Key_Left, {}, 0, 0, none},
        {"Right over a joined emoji family",
         kAfterX,
         Qt::Key_Right,
         {},
         kAfterFamily,
         kAfterFamily,
         none},
        {"Left over a flag", kAfterFlag, Qt::Key_Left, {}, kAfterFamily, kAfterFamily, none},
        {"Right over CR LF", kAfterFlag, Qt::Key_Right, {}, kAfterBreak, kAfterBreak, none},
        {"Right over a Devanagari syllable",
         kAfterBreak,
         Qt::Key_Right,
         {},
         kClusters.size(),
         kClusters.size(),
         none},
        {"Shift+Right selects the whole family",
         kAfterX,
         Qt::Key_Right,
         Qt::ShiftModifier,
         kAfterFamily,
         kAfterX,
         none},
        {"Delete takes the whole family",
         kAfterX,
         Qt::Key_Delete,
         {},
         kAfterX,
         kAfterX,
         kClusters.substr(0, kAfterX) + kClusters.substr(kAfterFamily)},
        {"Backspace takes the mark only",
         kAfterE,
         Qt::Key_Backspace,
         {},
         1,
         1,
         std::string("e") + kClusters.substr(kAfterE)},
        {"Backspace takes the last person of the family",
         kAfterFamily,
         Qt::Key_Backspace,
         {},
         kAfterFamily - 4,
         kAfterFamily - 4,
         kClusters.substr(0, kAfterFamily - 4) + kClusters.substr(kAfterFamily)},
        {"Backspace takes the vowel sign only",
         kClusters.size(),
         Qt::Key_Backspace,
         {},
         kClusters.size() - 3,
         kClusters.size() - 3,
         kClusters.substr(0, kClusters.size() - 3)},
        {"Backspace takes CR LF whole",
         kAfterBreak,
         Qt::Key_Backspace,
         {},
         kAfterFlag,
         kAfterFlag,
         kClusters.substr(0, kAfterFlag) + kClusters.substr(kAfterBreak)},
    };
    for (const ClusterKeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Loaded afresh for each case, because some cases delete text and every offset refers to
        // the full string.
        Load(kClusters);
        box.Select(c.caret, c.caret);
        QTest::keyClick(&box, c.key, c.modifiers);
        EXPECT_EQ(box.Document().Caret(), c.caretAfter);
        EXPECT_EQ(box.Document().Anchor(), c.anchorAfter);
        // Empty text stands for no change, so a case that should leave the document empty can't be
        // written in this table.
        EXPECT_EQ(box.Document().Text(), c.text.empty() ? kClusters : c.text);
    }
}

TEST_F(Utf8ViewTest, UpAndDownKeepTheCaretsXAcrossWideCharacters)
{
    // A wide character is about two Latin ones: Down from after "ab" lands after the first 日.
    Load("ab\xE6\x97\xA5\r\n\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\r\nabcd");
    // Offset 2 is after "ab". The rows start at bytes 0, 7 and 18, since each ideograph takes
    // three bytes and each CR LF two.
    box.Select(2, 2);
    QTest::keyClick(&box, Qt::Key_Down);
    const std::size_t middle = box.Document().Caret();
    const std::size_t row = box.Document().LineStart(1);
    EXPECT_GT(middle, row);
    // Where the caret lands depends on how wide the font draws the ideographs, so any character
    // boundary past the row's start will do. Offset 10, after the first one, gives (10 - 7) % 3 =
    // 0.
    EXPECT_EQ((middle - row) % 3, 0u) << "inside a character: " << middle;
    QTest::keyClick(&box, Qt::Key_Down);
    // The second Down must use the x the caret had after "ab", not the x it was given on the wide
    // row; that brings it to 18 + 2 = 20 even if the middle stop was a little to one side.
    EXPECT_EQ(box.Document().Caret(), box.Document().LineStart(2) + 2);
}

TEST_F(Utf8ViewTest, ClicksLandOnClusterBoundariesOnly)
{
    // The clusters after the spaces start at bytes 41 (one code point of two bytes), 43 (e with
    // two marks, five bytes), 48 (an ideograph) and 51 (x); the text ends at 52.
    const std::string text = "a" + std::string(40, ' ') + "\u00E9e\u0301\u0301\u65E5x";
    Load(text);
    // Every pixel column is tried, so both halves of each character and the empty space right of
    // the text are covered.
    for (int x = 0; x < box.viewport()->width(); ++x) {
        const std::size_t at = box.PositionAt(QPoint(x, 2));
        SCOPED_TRACE(x);
        // Checked before the walk, which has no boundary to reach beyond the end of the text.
        ASSERT_LE(at, text.size());
        std::size_t boundary = 0;
        // Stops at the first boundary not below the offset, so the two are equal only if the
        // offset is a boundary itself. An offset of 45, between the e's marks, would stop the walk
        // at 48 and fail.
        while (boundary < at)
            boundary = core::NextGraphemeBoundary(text, boundary);
        EXPECT_EQ(boundary, at);
    }
}

TEST_F(Utf8ViewTest, DoubleClickSelectsAUnicodeWord)
{
    const std::string text = "caf\u00E9 \u03A9mega \u65E5\u672C\u8A9E na\u0308ive";
    Load(text);
    const auto wordAt = [&](std::size_t position) {
        // Collapses the selection left by the call before, so that SelText can only report what
        // this double click selected.
        box.Select(position, position);
        const QRect cell = box.CharacterRect(position);
        const QPoint at = cell.center();
        QTest::mouseDClick(box.viewport(), Qt::LeftButton, {}, at);
        return box.Document().SelText();
    };
    EXPECT_EQ(wordAt(1), "caf\u00E9");
    // Starts at byte 8, inside the word, so the selection must also reach back over the two-byte
    // omega at 6.
    EXPECT_EQ(wordAt(text.find("mega")), "\u03A9mega");
    const std::size_t ideographs = text.find("\u65E5");
    const std::string word = wordAt(ideographs + 3);
    EXPECT_FALSE(word.empty());
    // How a run of ideographs divides into words is left open: one character or several pass, as
    // long as the selection stays inside the run.
    EXPECT_NE(std::string("\u65E5\u672C\u8A9E").find(word), std::string::npos) << word;
    // The click falls just after the combining mark, which must not split the word: the selection
    // has to start at the n, four bytes back.
    EXPECT_EQ(wordAt(text.find("ive")), "na\u0308ive");
}

TEST_F(Utf8ViewTest, TypedOmegaEntersANewDocumentAsItself)
{
    // Nothing is loaded into this box, so it shows what a new document starts with.
    DocumentTextBox fresh;
    EXPECT_EQ(fresh.Document().Encoding(), core::TextEncoding::Utf8);
    // The key code is unknown, so the character can reach the document only through the event's
    // text.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\u03A9"));
    QApplication::sendEvent(&fresh, &press);
    EXPECT_EQ(fresh.Document().Text(), "\xCE\xA9");
    // SelStart counts characters where Caret counts bytes: the omega is two bytes long but moves
    // it by one.
    EXPECT_EQ(fresh.Document().SelStart(), 1u); // one character
    EXPECT_EQ(fresh.ShownText(0, fresh.Document().Length()), QString::fromUtf8("\u03A9"));
}

TEST_F(Utf8ViewTest, EnterInAnLfDocumentTypesLf)
{
    box.LoadText("one\ntwo\n", core::TextFormat{.lineBreaks = core::LineBreakStyle::Lf});
    // The caret stands before the first LF. Had Enter typed CR LF, the text would be
    // "one\r\n\ntwo\n".
    box.Select(3, 3);
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.Document().Text(), "one\n\ntwo\n");
}

// Every visual line starts on a cluster boundary and fits the box; a run of ideographs (or of wide
// emoji) breaks between any two.
TEST_F(Utf8ViewTest, WrapsBetweenClustersAndBetweenEastAsianCharacters)
{
    struct WrapCase
    {
        const char *name;
        std::string unit;
        // True if a row may end between two units. The first row then holds more than the five
        // bytes of "word " and row 1 starts beyond offset 5; if false, the only break is after the
        // space and row 1 starts at exactly 5.
        bool breaksInsideWords;
    };
    const std::vector<WrapCase> cases = {
        {"ideographs", "\u65E5\u672C\u8A9E", true},
        {"letters with two marks", "e\u0301\u0323", false},
        {"emoji families", "\U0001F468\u200D\U0001F469\u200D\U0001F467", true},
    };
    for (const WrapCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "word ";
        // Whole units are added, so the text passes 3000 bytes without ending inside a cluster.
        while (text.size() < 3000)
            text += c.unit;
        Load(text);
        const core::WrapLayout &layout = box.Layout();
        ASSERT_GT(layout.VisualLineCount(), 3u);
        // Row 0 is left out, as it starts at offset 0.
        for (std::size_t row = 1; row < layout.VisualLineCount(); ++row) {
            const std::size_t start = layout.VisualLineStart(row);
            std::size_t boundary = 0;
            while (boundary < start)
                boundary = core::NextGraphemeBoundary(text, boundary);
            EXPECT_EQ(boundary, start) << "row " << row;
            // Steps back from the row's end to the start of its last cluster, whose right edge
            // shows whether the row fits.
            const std::size_t last
                = core::PreviousGraphemeBoundary(text, layout.VisualLineEnd(row));
            EXPECT_LE(box.CharacterRect(last).right(), box.viewport()->width());
        }
        // Ideographs fill the first row after "word "; a run without a break opportunity
        // goes to a row of its own.
        EXPECT_EQ(layout.VisualLineStart(1) > 5, c.breaksInsideWords);
    }
}

// --- drawing --------------------------------------------------------------------------------

struct DrawCase
{
    // Also becomes the test's name, so it may hold only letters, digits and underscores.
    const char *name;
    const char *text;
};

class Utf8DrawingTest : public ::testing::TestWithParam<DrawCase>
{
};

// The box's own painting of a row against Qt drawing the same text with the same font from the
// same baseline: no pixel may differ.
TEST_P(Utf8DrawingTest, RowsAreDrawnAsQtDrawsThem)
{
    const QString line = QString::fromUtf8(GetParam().text);
    DocumentTextBox box;
    box.SetFontName("DejaVu Sans Mono");
    box.SetFontSize(12);
    box.LoadText(line.toStdString(), kUtf8);
    box.resize(900, 100);
    box.show();
    // The reference lays out a single QTextLine, so the comparison means something only while the
    // box doesn't wrap the text.
    ASSERT_EQ(box.Layout().VisualLineCount(), 1u);
    const QFont font = platform::ViewFont(box.Font());
    const platform::FontAdvances advances = platform::MeasureFont(font);
    // Qt's drawing with shaping on, as any other program draws the text: the view font skips
    // shaping, and Arabic drawn with it loses its joining forms.
    QFont shaping = font;
    shaping.setStyleStrategy(QFont::PreferDefault);
    const qreal left = 3;
    // Twice the line height leaves room for ink that runs below the row.
    QImage byQt(900, static_cast<int>(advances.lineHeight) * 2, QImage::Format_RGB32);
    byQt.fill(Qt::white);
    QImage byView = byQt.copy();
    {
        // The inner block ends the painter before the image's pixels are read.
        QPainter qt(&byQt);
        QTextLayout layout(line, shaping);
        QTextOption option;
        // Fixes the paragraph's direction, which Qt would otherwise take from the text itself.
        option.setTextDirection(Qt::LeftToRight);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine row = layout.createLine();
        layout.endLayout();
        qt.setPen(Qt::black);
        // QTextLayout draws from the line's top, while the rows are to share a baseline. With an
        // advances.ascent of 11 and a row ascent of 14, the top goes to -3 and the baseline to 11.
        layout.draw(&qt, QPointF(left, advances.ascent - row.ascent()));
    }
    {
        QPainter view(&byView);
        const platform::TextViewScene scene = PlainScene(box, advances, font, left);
        platform::PaintRows(view, byView.rect(), scene);
    }
    int differing = 0;
    int inked = 0;
    for (int y = 0; y < byQt.height(); ++y) {
        for (int x = 0; x < byQt.width(); ++x) {
            differing += byQt.pixel(x, y) != byView.pixel(x, y) ? 1 : 0;
            inked += byQt.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
        }
    }
    // Two blank images would also be equal, so some ink is required first.
    EXPECT_GT(inked, 0);
    EXPECT_EQ(differing, 0) << QFontInfo(font).family().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Texts,
    Utf8DrawingTest,
    ::testing::Values(DrawCase{"LatinGreekCyrillicAndCjk",
                               "caf\u00E9 \u2014 na\u00EFve \u03A9mega \u65E5\u672C "
                               "\u041F\u0440\u0438\u0432\u0435\u0442 \u3072\u3089\u304C\u306A"},
                      DrawCase{"CombiningMarks", "e\u0301 a\u0308 o\u0323\u0302 x\u20DD"},
                      DrawCase{"HebrewAndArabicInALeftToRightLine",
                               "abc \u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD def "
                               "\u0645\u0631\u062D\u0628\u0627 42"},
                      DrawCase{"Devanagari", "\u0928\u092E\u0938\u094D\u0924\u0947 \u0915\u093F"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
