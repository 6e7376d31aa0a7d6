// What assistive technology reads of the document text box and does to it: the text in
// characters, the caret and the selection, lines, paragraphs, words and sentences, text entering
// as typed text does, and the events that tell it of every change.
#include "platform/DocumentTextBoxAccessible.h"
#include "platform/DocumentTextBox.h"

#include <QAccessible>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using platform::DocumentTextBox;

// One event as assistive technology receives it: "insert 3 abc", "remove 0 3", "caret 4".
using Heard = std::vector<std::string>;

// QAccessible takes a plain function as its update handler; it writes to the listening
// fixture's list.
Heard *g_heard = nullptr;

// Turns the events into short lines that a test can compare as a list, order included. The type
// decides which event class the cast may assume, so a new case needs the class that belongs to its
// type. Other events, such as focus changes, are dropped so that they do not disturb the
// comparison.
void Hear(QAccessibleEvent *event)
{
    // The handler is global and may be called while no fixture is listening; there is no list to
    // write to then.
    if (!g_heard)
        return;
    switch (event->type()) {
    case QAccessible::TextInserted: {
        auto *insert = static_cast<QAccessibleTextInsertEvent *>(event);
        g_heard->push_back("insert " + std::to_string(insert->changePosition()) + " "
                           + insert->textInserted().toStdString());
        break;
    }
    case QAccessible::TextRemoved: {
        auto *remove = static_cast<QAccessibleTextRemoveEvent *>(event);
        // Only the number of UTF-16 units is kept, so "remove 7 3" means three units gone from
        // position 7.
        g_heard->push_back("remove " + std::to_string(remove->changePosition()) + " "
                           + std::to_string(remove->textRemoved().size()));
        break;
    }
    case QAccessible::TextSelectionChanged: {
        auto *selection = static_cast<QAccessibleTextSelectionEvent *>(event);
        g_heard->push_back("selection " + std::to_string(selection->selectionStart()) + " "
                           + std::to_string(selection->selectionEnd()));
        break;
    }
    case QAccessible::TextCaretMoved:
        g_heard->push_back(
            "caret "
            + std::to_string(static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition()));
        break;
    default:
        break;
    }
}

// Holds a shown box and the two accessible interfaces to it. The tests act on one side and check
// the other, which shows whether offsets and events agree with the document.
class DocumentTextBoxAccessibleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Counts the document's change notices, so a test can tell an edit from a mere move of the
        // caret.
        box.Document().SetChangeHandler([this] { ++changes; });
        // The size is fixed because the tests of wrapping and scrolling need a text wider or
        // higher than the box.
        box.resize(400, 300);
        box.show();
        // Qt keeps this interface in its own cache and owns it, so the fixture must not delete it.
        accessible = QAccessible::queryAccessibleInterface(&box);
        // Without the box's own class, Qt could answer with a general interface for widgets, and
        // the tests would be judging that one.
        ASSERT_NE(dynamic_cast<platform::DocumentTextBoxAccessible *>(accessible), nullptr);
        text = accessible->textInterface();
        editable = accessible->editableTextInterface();
        ASSERT_NE(text, nullptr);
        ASSERT_NE(editable, nullptr);
    }
    void TearDown() override
    {
        // Both the handler and the pointer outlast the test, while the list they lead to is a
        // member of this fixture. They are reset before the members are destroyed, so nothing the
        // box sends on its way out reaches a dead list.
        QAccessible::installUpdateHandler(nullptr);
        g_heard = nullptr;
    }

    // From here on, the events are heard.
    void Listen()
    {
        // Tests call this after loading their text, so the events of the preparation do not appear
        // in the list.
        g_heard = &heard;
        QAccessible::installUpdateHandler(Hear);
    }

    DocumentTextBox box;
    QAccessibleInterface *accessible = nullptr;
    QAccessibleTextInterface *text = nullptr;
    QAccessibleEditableTextInterface *editable = nullptr;
    int changes = 0;
    Heard heard;
};

std::pair<int, int> SelectionOf(const QAccessibleTextInterface &text)
{
    // The -1 remains visible if the call sets nothing, and cannot be taken for a selection at 0.
    int start = -1;
    int end = -1;
    text.selection(0, &start, &end);
    return {start, end};
}

TEST_F(DocumentTextBoxAccessibleTest, ReadsCharactersCaretAndSelectionAsTheBoxHasThem)
{
    // Loaded without a format, the bytes are taken as Windows-1252: E9 is é and 80 is the euro
    // sign. Each byte is one character, so the count is 2 + 2 for the line break + 9 = 13.
    box.LoadText("\xE9\x80\r\nsay hello");
    EXPECT_EQ(text->characterCount(), 13);
    EXPECT_EQ(text->text(1, 2), QString::fromUtf8("\u20AC"));
    // An end of -1 means the end of the text, and an end beyond it, such as 99 below, is cut to
    // it.
    EXPECT_EQ(text->text(0, -1), QString::fromUtf8("\u00E9\u20AC\r\nsay hello"));
    EXPECT_EQ(text->text(11, 99), "lo");

    box.Document().SetSelStart(4);
    EXPECT_EQ(text->cursorPosition(), 4);
    EXPECT_EQ(text->selectionCount(), 0);

    // A selection made backwards: the caret is at its start.
    box.Select(13, 8);
    EXPECT_EQ(text->selectionCount(), 1);
    EXPECT_EQ(SelectionOf(*text), std::pair(8, 13));
    // The range is reported in ascending order, so the direction of the selection can only be seen
    // from the caret.
    EXPECT_EQ(text->cursorPosition(), 8);

    // The end is exclusive: 4 to 7 selects the three characters of "say" and leaves the caret at
    // 7.
    text->setSelection(0, 4, 7);
    EXPECT_EQ(box.Document().SelText(), "say");
    EXPECT_EQ(text->cursorPosition(), 7);
    text->removeSelection(0);
    EXPECT_EQ(text->selectionCount(), 0);
    // Removing a selection drops the highlight, not the text, and the caret stays where it was.
    EXPECT_EQ(box.Document().SelStart(), 7u);
    text->setCursorPosition(2);
    EXPECT_EQ(box.Document().SelStart(), 2u);
    EXPECT_EQ(box.Document().SelLength(), 0u);
    // Loading, selecting and moving the caret are not edits, so the change handler must not have
    // run.
    EXPECT_EQ(changes, 0);
}

// Assistive technology counts UTF-16 units, the document bytes: é is two bytes and one unit, 日
// three bytes and one unit, 😀 four bytes and two units.
TEST_F(DocumentTextBoxAccessibleTest, CountsUtf16UnitsInAUtf8Document)
{
    box.LoadText("\u00E9\u65E5\U0001F600\r\nx\U0001F600y", core::TextFormat{});
    QCoreApplication::processEvents();
    // The characters take 2 + 3 + 4 + 2 + 1 + 4 + 1 = 17 bytes but 1 + 1 + 2 + 2 + 1 + 2 + 1 = 10
    // units.
    EXPECT_EQ(text->characterCount(), 10);
    struct Place
    {
        std::size_t byte;
        int unit;
    };
    // Each pair is a character's start, or the end of the text, in both counts. The second emoji
    // starts at byte 12 and unit 7, and the y after it at byte 16 and unit 9. Every place is
    // checked in both directions.
    for (const Place place : {Place{0, 0},
                              Place{2, 1},
                              Place{5, 2},
                              Place{9, 4},
                              Place{11, 6},
                              Place{12, 7},
                              Place{16, 9},
                              Place{17, 10}}) {
        SCOPED_TRACE(place.unit);
        box.Select(place.byte, place.byte);
        EXPECT_EQ(text->cursorPosition(), place.unit);
        text->setCursorPosition(place.unit);
        EXPECT_EQ(box.Document().Caret(), place.byte);
        EXPECT_EQ(text->characterRect(place.unit).topLeft(),
                  box.viewport()->mapToGlobal(box.CharacterRect(place.byte).topLeft()));
        // The end of the text holds no character to point at, and byte 9 is the line break, so
        // neither is tried with a point.
        if (place.byte < box.Document().Length() && place.byte != 9) {
            const QRect cell = text->characterRect(place.unit);
            EXPECT_EQ(text->offsetAtPoint(cell.topLeft() + QPoint(1, cell.height() / 2)),
                      place.unit);
        }
    }
    // A unit inside a surrogate pair stands for the whole character.
    text->setCursorPosition(3);
    // Unit 3 is the middle of the emoji at units 2 to 4, bytes 5 to 9. The caret goes to its end,
    // because a place between those bytes would split the character.
    EXPECT_EQ(box.Document().Caret(), 9u);

    EXPECT_EQ(text->text(1, 4), QString::fromUtf8("\u65E5\U0001F600"));
    text->setSelection(0, 1, 4);
    EXPECT_EQ(box.Document().SelText(), "\u65E5\U0001F600");
    EXPECT_EQ(SelectionOf(*text), std::pair(1, 4));
    int start = 0;
    int end = 0;
    EXPECT_EQ(text->textAtOffset(7, QAccessible::ParagraphBoundary, &start, &end),
              QString::fromUtf8("x\U0001F600y"));
    EXPECT_EQ(std::pair(start, end), std::pair(6, 10));
    EXPECT_EQ(text->textBeforeOffset(7, QAccessible::ParagraphBoundary, &start, &end),
              QString::fromUtf8("\u00E9\u65E5\U0001F600\r\n"));
    EXPECT_EQ(std::pair(start, end), std::pair(0, 6));
    // The emoji is a word of its own although x and y touch it, and the range covers both of its
    // units.
    EXPECT_EQ(text->textAtOffset(7, QAccessible::WordBoundary, &start, &end),
              QString::fromUtf8("\U0001F600"));
    EXPECT_EQ(std::pair(start, end), std::pair(7, 9));

    Listen();
    editable->insertText(9, QString::fromUtf8("\u03A9"));
    EXPECT_EQ(box.Document().Text(), "\u00E9\u65E5\U0001F600\r\nx\U0001F600\u03A9y");
    // The caret is told first at the place of the insertion, then behind the new text. The omega
    // is two bytes but one unit, so it moves from 9 to 10.
    EXPECT_EQ(heard, (Heard{"caret 9", "insert 9 \u03A9", "caret 10"}));

    // A removal tells the units of what went, not its bytes: an assignment, a key, the whole text.
    const auto removals = [this] {
        // Picks out the removals and empties the list, so each check sees only what happened since
        // the one before. The insertion above left no removal behind.
        Heard found;
        std::copy_if(heard.begin(), heard.end(), std::back_inserter(found), [](const auto &e) {
            return e.starts_with("remove");
        });
        heard.clear();
        return found;
    };
    // Units 7 to 10 are the emoji and the omega: three units, though six bytes.
    editable->deleteText(7, 10);
    EXPECT_EQ(box.Document().Text(), "\u00E9\u65E5\U0001F600\r\nxy");
    EXPECT_EQ(removals(), Heard{"remove 7 3"});
    box.setFocus();
    box.Select(9, 9);
    // Backspace at byte 9 takes the whole emoji, four bytes, and is told as two units at unit 2.
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.Document().Text(), "\u00E9\u65E5\r\nxy");
    EXPECT_EQ(removals(), Heard{"remove 2 2"});
    box.Document().SetText("z");
    // What is left is one unit each for é and 日, two for the line break and two for "xy": six
    // units in nine bytes.
    EXPECT_EQ(removals(), Heard{"remove 0 6"});
}

// Selects which of the three calls a case makes: textAtOffset, textBeforeOffset or
// textAfterOffset.
enum class Where { At, Before, After };

// One question and its answer. The range from start to end excludes the end, and -1 for both means
// that there is no such piece.
struct PieceCase
{
    Where where;
    int offset;
    QAccessible::TextBoundaryType type;
    const char *piece; // UTF-8
    int start;
    int end;
    const char *name;
};

TEST_F(DocumentTextBoxAccessibleTest, FindsCharactersWordsSentencesAndParagraphsAroundAnOffset)
{
    box.LoadText("One two. Three\xE9!\r\nsay hello\r\n");
    // The expected strings are UTF-8 while the box is loaded with single bytes. Offsets count
    // characters, so the é takes one place: the first paragraph ends at 18 and the text at 29.
    const char *first = "One two. Three\u00E9!\r\n";
    const char *all = "One two. Three\u00E9!\r\nsay hello\r\n";
    const auto Char = QAccessible::CharBoundary;
    const auto Word = QAccessible::WordBoundary;
    const auto Sentence = QAccessible::SentenceBoundary;
    const auto Paragraph = QAccessible::ParagraphBoundary;
    // Two kinds of nothing are kept apart. At 29 the offset is valid and the piece is empty, so
    // the range is 29 to 29; before the first paragraph or at 40 there is no piece, so it is -1 to
    // -1. A space between words is a piece too: after "One" comes the one at 3 to 4.
    const std::vector<PieceCase> cases = {
        {Where::At, 14, Char, "\u00E9", 14, 15, "the character at an offset"},
        {Where::At, 29, Char, "", 29, 29, "no character at the end"},
        {Where::At, 25, Word, "hello", 22, 27, "the word around an offset"},
        {Where::At, 11, Word, "Three\u00E9", 9, 15, "a word with an accented letter"},
        {Where::After, 0, Word, " ", 3, 4, "the word after a word"},
        {Where::Before, 5, Word, " ", 3, 4, "the word before a word"},
        {Where::At, 2, Sentence, "One two. ", 0, 9, "the sentence around an offset"},
        {Where::After, 2, Sentence, "Three\u00E9!\r\n", 9, 18, "the sentence after it"},
        {Where::At, 5, Paragraph, first, 0, 18, "a paragraph keeps its line break"},
        {Where::After, 5, Paragraph, "say hello\r\n", 18, 29, "the paragraph after the first"},
        {Where::Before, 20, Paragraph, first, 0, 18, "the paragraph before the second"},
        {Where::Before, 5, Paragraph, "", -1, -1, "nothing before the first paragraph"},
        {Where::At, 29, Paragraph, "", 29, 29, "the empty paragraph after the last line break"},
        {Where::Before, 29, Paragraph, "say hello\r\n", 18, 29, "the paragraph before it"},
        {Where::Before, 29, Char, "\n", 28, 29, "the character before the end"},
        {Where::At, 40, Word, "", -1, -1, "nothing at an offset past the end"},
        {Where::At, 7, QAccessible::NoBoundary, all, 0, 29, "the whole text"},
    };
    for (const PieceCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Both start at 0, so a -1 in the result has to come from the call.
        int start = 0;
        int end = 0;
        const QString piece
            = c.where == Where::At       ? text->textAtOffset(c.offset, c.type, &start, &end)
              : c.where == Where::Before ? text->textBeforeOffset(c.offset, c.type, &start, &end)
                                         : text->textAfterOffset(c.offset, c.type, &start, &end);
        EXPECT_EQ(piece, QString::fromUtf8(c.piece));
        EXPECT_EQ(std::pair(start, end), std::pair(c.start, c.end));
    }
}

// Lines are the rows the box shows: a paragraph wider than the box is several lines, and the
// lines, read one after the other, are the text.
TEST_F(DocumentTextBoxAccessibleTest, ReadsLinesAsTheBoxWrapsThem)
{
    std::string paragraph;
    // Sixty words make 410 characters in one paragraph, far more than a box 400 pixels wide shows
    // in a row.
    for (int word = 0; word < 60; ++word)
        paragraph += "word" + std::to_string(word) + " ";
    const std::string all = paragraph + "\r\nlast";
    box.LoadText(std::string(all));
    // The box wraps in idle time, so its events are run before the lines are read.
    QCoreApplication::processEvents();

    QString joined;
    int lines = 0;
    int start = 0;
    int end = 0;
    QString line = text->textAtOffset(0, QAccessible::LineBoundary, &start, &end);
    // Walks from each line to the next by the start of the current one. The walk ends when the
    // call after the last line sets start to -1.
    while (start >= 0) {
        SCOPED_TRACE(line.toStdString());
        // Each line has to begin exactly where the ones before it end, so a gap or an overlap
        // fails here. The text is ASCII, which makes its size and its offsets the same number.
        EXPECT_EQ(start, joined.size());
        EXPECT_EQ(text->text(start, end), line);
        joined += line;
        ++lines;
        // Stops a walk that no longer moves forward, which would otherwise never end.
        ASSERT_LT(lines, 1000);
        line = text->textAfterOffset(start, QAccessible::LineBoundary, &start, &end);
    }
    EXPECT_EQ(joined.toStdString(), all);
    // Without wrapping there would be exactly two lines, one for each paragraph, and the walk
    // would prove nothing about rows.
    EXPECT_GT(lines, 2);
    // A wrapped line ends after the spaces it breaks at, and the one before the last paragraph
    // keeps the line break.
    const QString first = text->textAtOffset(0, QAccessible::LineBoundary, &start, &end);
    EXPECT_TRUE(first.endsWith(' '));
    EXPECT_LT(end, static_cast<int>(paragraph.size()));
    // The offset is that of the last "t", so the line before it is the last row of the long
    // paragraph: its trailing space, then CR LF.
    EXPECT_EQ(text->textBeforeOffset(
                      static_cast<int>(all.size()) - 1, QAccessible::LineBoundary, &start, &end)
                  .right(3),
              " \r\n");
}

// The act is one call on the interface, made on "xyz"; text and caret are what the document must
// hold after it.
struct EntryCase
{
    const char *name;
    std::function<void(QAccessibleEditableTextInterface &)> act;
    std::string text;
    std::size_t caret;
};

// Text from assistive technology enters as typed text does, one undo step each.
TEST_F(DocumentTextBoxAccessibleTest, EntersTextAsTypingDoes)
{
    using E = QAccessibleEditableTextInterface;
    // The caret is counted after the conversion. "a\nb" put at 1 becomes four characters, so the
    // caret is at 5; "1\r2\r\n3" put at 3 becomes seven, so it is at 10. Replacing by omega and
    // euro gives "?" and the byte 80, since Windows-1252 has a place only for the euro.
    const std::vector<EntryCase> cases = {
        {"a bare LF becomes CR LF", [](E &e) { e.insertText(1, "a\nb"); }, "xa\r\nbyz", 5},
        {"a lone CR and CR LF stay one line break each",
         [](E &e) { e.insertText(3, "1\r2\r\n3"); },
         "xyz1\r\n2\r\n3",
         10},
        {"a character without a byte becomes ?",
         [](E &e) { e.replaceText(0, 2, QString::fromUtf8("\u03A9\u20AC")); },
         "?\x80z",
         2},
        {"offsets given backwards", [](E &e) { e.replaceText(2, 1, "Y"); }, "xYz", 2},
        {"deleting", [](E &e) { e.deleteText(0, 2); }, "z", 0},
        {"replacing by nothing deletes", [](E &e) { e.replaceText(1, 3, ""); }, "x", 1},
    };
    for (const EntryCase &c : cases) {
        SCOPED_TRACE(c.name);
        box.LoadText("xyz");
        // Set back after the load, so that only the entry itself is counted.
        changes = 0;
        c.act(*editable);
        EXPECT_EQ(box.Document().Text(), c.text);
        EXPECT_EQ(box.Document().SelStart(), c.caret);
        EXPECT_EQ(box.Document().SelLength(), 0u);
        // A replacement both removes and inserts, yet it must be told as one change, and the
        // single undo below must bring back all of "xyz".
        EXPECT_EQ(changes, 1);
        box.Undo();
        EXPECT_EQ(box.Document().Text(), "xyz");
    }
}

// Every event in characters at the place of the change, however far into the text it is.
TEST_F(DocumentTextBoxAccessibleTest, TellsListenersOfEveryChangeCaretMoveAndSelection)
{
    std::string lines;
    // Each line is seven characters in seven bytes, so the text ends at 14000. In UTF-8 a line
    // would be eleven bytes, so a position counted that way would be far off at the end.
    for (int line = 0; line < 2000; ++line)
        lines += "\xE9t\xE9 \x80\r\n";
    const int end = static_cast<int>(lines.size());
    box.LoadText(std::string(lines));
    box.setFocus();
    // Called after the load and the focus, so the first event in the list is the caret's move to
    // the end.
    Listen();

    box.Document().SetSelStart(lines.size());
    QTest::keyClicks(&box, "ab");
    QTest::keyClick(&box, Qt::Key_Backspace);
    const std::string at = std::to_string(end);
    const std::string next = std::to_string(end + 1);
    // For each key the change comes before the caret that follows from it. The "a" goes in at
    // 14000 and the caret to 14001, then "b" takes it to 14002, and Backspace removes one at 14001
    // and returns there.
    EXPECT_EQ(heard,
              (Heard{"caret " + at,
                     "insert " + at + " a",
                     "caret " + next,
                     "insert " + next + " b",
                     "caret " + std::to_string(end + 2),
                     "remove " + next + " 1",
                     "caret " + next}));

    // A selection is told as it changes; a program's assignment replaces it: the removal, then
    // the insertion, then the selection gone.
    heard.clear();
    box.Document().SetSelStart(1);
    box.Document().SetSelLength(3);
    box.Document().SetSelText("\x80\x80");
    // The selection covers 1 to 4. Its three characters go and two euro signs come in at 1, so the
    // caret ends at 3, and "selection 3 3", an empty range, says that nothing is selected any
    // more.
    EXPECT_EQ(heard,
              (Heard{"caret 1",
                     "selection 1 4",
                     "caret 4",
                     "remove 1 3",
                     "insert 1 \u20AC\u20AC",
                     "selection 3 3",
                     "caret 3"}));
}

TEST_F(DocumentTextBoxAccessibleTest, PlacesCharactersOnTheScreen)
{
    box.LoadText("abc\r\ndef");
    QCoreApplication::processEvents();
    for (const int offset : {0, 2, 5, 7}) {
        SCOPED_TRACE(offset);
        const QRect cell = text->characterRect(offset);
        // Assistive technology works in screen coordinates and the box in those of its viewport,
        // so the box's answer is mapped before the two are compared.
        EXPECT_EQ(cell.topLeft(),
                  box.viewport()->mapToGlobal(
                      box.CharacterRect(static_cast<std::size_t>(offset)).topLeft()));
        // One pixel in from the left edge and halfway down is inside the character and nearer to
        // its start than to the next one.
        EXPECT_EQ(text->offsetAtPoint(cell.topLeft() + QPoint(1, cell.height() / 2)), offset);
    }
    EXPECT_GT(text->characterRect(5).top(), text->characterRect(0).top());
    // A point above and to the left of the viewport hits no character, which is told as -1 and not
    // as the nearest offset.
    EXPECT_EQ(text->offsetAtPoint(box.viewport()->mapToGlobal(QPoint(-5, -5))), -1);
}

// Asked to show a piece far away, the box scrolls until its start is in view, also when the
// piece is longer than the box is high.
TEST_F(DocumentTextBoxAccessibleTest, ScrollsAPieceIntoView)
{
    std::string lines;
    for (int line = 0; line < 500; ++line)
        lines += "line " + std::to_string(line) + "\r\n";
    box.LoadText(std::string(lines));
    QCoreApplication::processEvents();
    const auto at = [&lines](int line) {
        return static_cast<int>(lines.find("line " + std::to_string(line) + "\r"));
    };
    // The first case scrolls down and the second back up. The third covers 300 lines, more than
    // the box can show, so only its start can be required to be in view.
    for (const auto &[first, last] : {std::pair(400, 401), std::pair(3, 4), std::pair(100, 400)}) {
        SCOPED_TRACE(first);
        text->scrollToSubstring(at(first), at(last));
        const QRect cell = box.CharacterRect(static_cast<std::size_t>(at(first)));
        EXPECT_TRUE(box.viewport()->rect().contains(cell)) << cell.y();
    }
}

} // namespace
