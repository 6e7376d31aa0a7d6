// The document: its lines, its undo steps and typing groups, its compound edits and what it tells
// its listeners, each against a plain model where one helps.
#include "core/TextDocument.h"
#include "tests/support/EditBufferContract.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>

namespace {

using core::EditKind;
using core::TextDocument;
using core::TextEdit;

// The line starts as the rules say them, byte by byte.
std::vector<std::size_t> PlainLineStarts(const std::string &text)
{
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            starts.push_back(i + 1);
    }
    return starts;
}

// The census byte by byte; the line index and the census come from the same pass of a load.
core::ByteCensus PlainCensus(const std::string &text)
{
    core::ByteCensus census;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        census.controls += (byte < 0x20 && byte != '\r' && byte != '\n') || byte == 0x7F;
        census.pastAscii += byte >= 0x80;
        census.unassigned
            += byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
        census.carriageReturns += byte == '\r';
    }
    return census;
}

void ExpectLines(const TextDocument &document, const std::string &text)
{
    ASSERT_EQ(document.Census(), PlainCensus(text));
    const std::vector<std::size_t> starts = PlainLineStarts(text);
    ASSERT_EQ(document.LineCount(), starts.size());
    for (std::size_t line = 0; line < starts.size(); ++line)
        ASSERT_EQ(document.LineStart(line), starts[line]) << "line " << line;
    std::size_t line = 0;
    for (std::size_t position = 0; position <= text.size(); ++position) {
        while (line + 1 < starts.size() && starts[line + 1] <= position)
            ++line;
        ASSERT_EQ(document.LineOf(position), line) << "position " << position;
    }
}

TEST(TextDocument, KeepsTheEditBufferContract)
{
    contract::RunEditBufferContract([] { return std::make_shared<TextDocument>(); });
}

TEST(TextDocument, LinesEndAtCrLfAndAtLoneCrAndLf)
{
    struct Row
    {
        const char *name;
        std::string text;
        std::vector<std::size_t> ends;
    };
    const Row rows[] = {
        {"empty", "", {0}},
        {"one line", "abc", {3}},
        {"CR LF once", "a\r\nb", {1, 4}},
        {"lone CR", "a\rb", {1, 3}},
        {"lone LF", "a\nb", {1, 3}},
        {"LF CR is two breaks", "a\n\rb", {1, 2, 4}},
        {"a break at the end makes an empty last line", "a\r\n", {1, 3}},
        {"a lone CR at the end too", "a\r", {1, 2}},
        {"empty lines", "\r\n\r\n", {0, 2, 4}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TextDocument document;
        document.Load(std::string(row.text));
        ExpectLines(document, row.text);
        ASSERT_EQ(document.LineCount(), row.ends.size());
        for (std::size_t line = 0; line < row.ends.size(); ++line)
            EXPECT_EQ(document.LineEnd(line), row.ends[line]);
    }
}

// Edits that join and split CR LF pairs, at random places, far apart and close together, with
// the gap moved between them.
TEST(TextDocument, LineIndexFollowsRandomEdits)
{
    std::mt19937 random(7);
    const std::string alphabet = "ab \r\n\r\n\t\x7F\xE9\x8D";
    TextDocument document;
    std::string model;
    for (int round = 0; round < 3000; ++round) {
        const std::size_t start = random() % (model.size() + 1);
        const std::size_t length = std::min<std::size_t>(random() % 4, model.size() - start);
        std::string text;
        for (std::size_t n = random() % 5; n > 0; --n)
            text += alphabet[random() % alphabet.size()];
        if (round % 50 == 0)
            document.MoveGapToward(random() % (model.size() + 1), random() % 8);
        document.Replace(start, length, text, round % 3 == 0 ? EditKind::Typing : EditKind::Other);
        model.replace(start, length, text);
        ASSERT_EQ(document.Text(), model) << "round " << round;
        ASSERT_EQ(document.Caret(), start + text.size());
        ExpectLines(document, model);
        if (round % 100 == 0) {
            ASSERT_EQ(document.TextView(), model);
        }
    }
}

// A plain model of the history: a step is the text and the selection before it; typing merges
// into the open typing step until the caret moves, a program edit comes, an undo or redo, a line
// break, or a word after blanks that the step typed.
struct ModelHistory
{
    // Done steps keep the text before them, undone ones the text after them; both the caret
    // from before them, which undo restores.
    struct Step
    {
        std::string text;
        std::size_t caret;
    };
    std::vector<Step> done;
    std::vector<Step> undone;
    bool typingOpen = false;
    std::size_t stepLow = 0; // where the open typing step's changes begin
};

TEST(TextDocument, UndoStepsAndTypingGroupsFollowAPlainModel)
{
    std::mt19937 random(11);
    TextDocument document;
    int changes = 0;
    document.SetChangeHandler([&changes] { ++changes; });
    std::string model = "one two\r\nthree";
    document.Load(std::string(model));
    ModelHistory history;
    for (int round = 0; round < 4000; ++round) {
        SCOPED_TRACE(round);
        const int before = changes;
        const std::size_t caret = document.Caret();
        switch (random() % 7) {
        case 0:
        case 1: { // typing a character
            const std::string typed(1, "xy \r"[random() % 4]);
            const char previous = caret > history.stepLow ? model[caret - 1] : 'x';
            if (!history.typingOpen || typed == "\r" || previous == '\r'
                || (previous == ' ' && typed != " ")) {
                history.done.push_back({model, caret});
                history.stepLow = caret;
            }
            history.undone.clear();
            history.typingOpen = true;
            document.Replace(caret, 0, typed, EditKind::Typing);
            model.insert(caret, typed);
            EXPECT_EQ(changes - before, 1);
            break;
        }
        case 2: // Backspace, typed too
            if (caret == 0)
                break;
            if (!history.typingOpen) {
                history.done.push_back({model, caret});
                history.stepLow = caret;
            }
            history.stepLow = std::min(history.stepLow, caret - 1);
            history.undone.clear();
            history.typingOpen = true;
            document.Replace(caret - 1, 1, "", EditKind::Typing);
            model.erase(caret - 1, 1);
            break;
        case 3: { // the caret moves
            const std::size_t to = random() % (model.size() + 1);
            if (to != caret)
                history.typingOpen = false;
            document.SetSelection(to, to);
            break;
        }
        case 4: { // a program command
            history.typingOpen = false;
            history.done.push_back({model, caret});
            history.undone.clear();
            document.SetSelText("<B>");
            model.insert(caret, "<B>");
            EXPECT_EQ(changes - before, 1);
            break;
        }
        case 5: // an undo with nothing to undo changes nothing, the typing step included
            EXPECT_EQ(document.CanUndo(), !history.done.empty());
            if (history.done.empty())
                break;
            history.typingOpen = false;
            history.undone.push_back({model, history.done.back().caret});
            model = history.done.back().text;
            document.Undo();
            EXPECT_EQ(document.Caret(), history.done.back().caret);
            history.done.pop_back();
            EXPECT_EQ(changes - before, 1);
            break;
        case 6:
            EXPECT_EQ(document.CanRedo(), !history.undone.empty());
            if (history.undone.empty())
                break;
            history.typingOpen = false;
            history.done.push_back({model, history.undone.back().caret});
            model = history.undone.back().text;
            history.undone.pop_back();
            document.Redo();
            break;
        }
        ASSERT_EQ(document.Text(), model);
        ExpectLines(document, model);
    }
}

// Each row types its keys one after another (as the keys arrive: Enter is CR LF, a pause is
// nothing) and lists the text after each Ctrl+Z in turn.
TEST(TextDocument, TypingUndoesWordByWordAndLineByLine)
{
    struct Row
    {
        const char *name;
        std::vector<std::string> keys;
        std::vector<std::string> afterUndos;
    };
    const std::vector<Row> rows = {
        {"words and a break",
         {"a", "l", "p", "h", "a", " ", "b", "e", "t", "a", "\r\n", "g", "a", "m", "m", "a"},
         {"alpha beta\r\n", "alpha beta", "alpha ", ""}},
        {"blanks stay with the word before them", {"a", " ", "\t", " ", "b"}, {"a \t ", ""}},
        {"blank lines are a step each",
         {"a", "\r\n", "\r\n", "b"},
         {"a\r\n\r\n", "a\r\n", "a", ""}},
        {"a break after blanks", {"a", " ", "\r\n", " ", "b"}, {"a \r\n ", "a \r\n", "a ", ""}},
        {"Backspace stays in the step", {"a", "b", " ", "c", "", "d"}, {"ab ", ""}},
        {"an input method's word is one step", {"日本", "語", " ", "x"}, {"日本語 ", ""}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TextDocument document;
        for (const std::string &key : row.keys) {
            const std::size_t caret = document.Caret();
            if (key.empty())
                document.Replace(caret - 1, 1, "", EditKind::Typing);
            else
                document.Replace(caret, 0, key, EditKind::Typing);
        }
        for (const std::string &text : row.afterUndos) {
            ASSERT_TRUE(document.CanUndo());
            document.Undo();
            EXPECT_EQ(document.Text(), text);
        }
        EXPECT_FALSE(document.CanUndo());
    }
}

// A program command between typed words is a step of its own, and the typing after it is not
// merged into it.
TEST(TextDocument, ProgramEditsStayOneStepAmidTyping)
{
    TextDocument document;
    document.Replace(0, 0, "a", EditKind::Typing);
    document.SetSelText("<B>");
    document.Replace(4, 0, "b", EditKind::Typing);
    document.Undo();
    EXPECT_EQ(document.Text(), "a<B>");
    document.Undo();
    EXPECT_EQ(document.Text(), "a");
}

TEST(TextDocument, EndTypingGroupStartsANewStep)
{
    TextDocument document;
    document.Replace(0, 0, "a", EditKind::Typing);
    document.Replace(1, 0, "b", EditKind::Typing);
    document.EndTypingGroup();
    document.Replace(2, 0, "c", EditKind::Typing);
    document.Undo();
    EXPECT_EQ(document.Text(), "ab");
    document.Undo();
    EXPECT_EQ(document.Text(), "");
    EXPECT_FALSE(document.CanUndo());
}

TEST(TextDocument, UndoRestoresTheSelectionOfTheStep)
{
    TextDocument document;
    document.Load("hello world");
    document.SetSelection(6, 11);
    document.SetSelText("there");
    document.Undo();
    EXPECT_EQ(document.Text(), "hello world");
    EXPECT_EQ(document.Anchor(), 6u);
    EXPECT_EQ(document.Caret(), 11u);
    document.Redo();
    EXPECT_EQ(document.Text(), "hello there");
    EXPECT_EQ(document.SelLength(), 0u);
    EXPECT_EQ(document.Caret(), 11u);
}

// Moving a dragged selection: the removal and the insertion are one step, one Change and one
// edit report that covers both.
TEST(TextDocument, CompoundEditIsOneStepOneChangeOneReport)
{
    TextDocument document;
    document.Load("abcdefgh");
    int changes = 0;
    std::vector<TextEdit> edits;
    document.SetChangeHandler([&changes] { ++changes; });
    document.SetEditHandler([&edits](const TextEdit &edit) { edits.push_back(edit); });
    {
        core::CompoundEdit move(document);
        document.Replace(1, 2, "", EditKind::Other);    // "adefgh"
        document.Replace(4, 0, "bc", EditKind::Typing); // "adefbcgh"
        EXPECT_EQ(changes, 0);
        EXPECT_TRUE(edits.empty());
    }
    EXPECT_EQ(document.Text(), "adefbcgh");
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0], (TextEdit{1, 5, 5}));
    document.Undo();
    EXPECT_EQ(document.Text(), "abcdefgh");
    EXPECT_EQ(edits.back(), (TextEdit{1, 5, 5}));
    document.Redo();
    EXPECT_EQ(document.Text(), "adefbcgh");
    EXPECT_EQ(changes, 3);
}

TEST(TextDocument, CompoundEditLeftByAnExceptionIsTakenBack)
{
    TextDocument document;
    document.Load("abcdefgh");
    document.SetSelection(2, 4);
    int changes = 0;
    document.SetChangeHandler([&changes] { ++changes; });
    try {
        core::CompoundEdit move(document);
        document.Replace(1, 2, "", EditKind::Other);
        document.Replace(3, 0, "xyz", EditKind::Other);
        throw std::runtime_error("drop failed");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(document.Text(), "abcdefgh");
    EXPECT_EQ(document.Anchor(), 2u);
    EXPECT_EQ(document.Caret(), 4u);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(document.CanUndo());
    ExpectLines(document, "abcdefgh");
}

TEST(TextDocument, EditHandlerSeesEveryChangeOfTheBytes)
{
    TextDocument document;
    std::vector<TextEdit> edits;
    document.SetEditHandler([&edits](const TextEdit &edit) { edits.push_back(edit); });
    document.Load("abc");
    document.SetSelection(1, 2);
    document.SetSelText("XY");
    document.Replace(0, 0, "q", EditKind::Typing);
    document.Replace(1, 1, "a", EditKind::Typing); // the same byte: no report
    document.Undo();
    document.SetText("zz");
    const std::vector<TextEdit> expected = {
        {0, 0, 3}, // the load
        {1, 1, 2},
        {0, 0, 1},
        {0, 1, 0}, // the undo takes the q out
        {0, 4, 2},
    };
    EXPECT_EQ(edits, expected);
}

// Whoever moves the selection, its listeners hear it once, after Change, and a compound edit
// only at its end: a view that follows it never sees a selection its layout does not yet have.
TEST(TextDocument, SelectionHandlerHearsEveryMoveOnceAfterTheChange)
{
    TextDocument document;
    std::vector<std::string> heard;
    document.SetChangeHandler([&heard] { heard.push_back("change"); });
    document.SetSelectionHandler([&] {
        heard.push_back(std::to_string(document.Anchor()) + "-" + std::to_string(document.Caret()));
    });
    const auto step = [&](const char *what, auto &&act, std::vector<std::string> expected) {
        SCOPED_TRACE(what);
        heard.clear();
        act();
        EXPECT_EQ(heard, expected);
    };
    step("load", [&] { document.Load("abcdefgh"); }, {});
    step("select", [&] { document.SetSelection(1, 3); }, {"1-3"});
    step("the same again", [&] { document.SetSelection(1, 3); }, {});
    step("SelStart", [&] { document.SetSelStart(5); }, {"5-5"});
    step("SelLength", [&] { document.SetSelLength(2); }, {"5-7"});
    step("typing", [&] { document.Replace(7, 0, "x", EditKind::Typing); }, {"change", "8-8"});
    step("same bytes", [&] { document.Replace(0, 1, "a", EditKind::Other); }, {"1-1"});
    step("an edit that leaves the caret", [&] { document.SetSelText(""); }, {});
    step("compound",
         [&] {
             core::CompoundEdit move(document);
             document.Replace(1, 2, "", EditKind::Other);
             document.SetSelection(0, 4);
             EXPECT_TRUE(heard.empty());
         },
         {"change", "0-4"});
    step("compound taken back",
         [&] {
             try {
                 core::CompoundEdit move(document);
                 document.Replace(0, 1, "", EditKind::Other);
                 throw std::runtime_error("drop failed");
             } catch (const std::runtime_error &) {
             }
         },
         {});
    step("undo", [&] { document.Undo(); }, {"change", "1-1"});
    step("set text", [&] { document.SetText("zz"); }, {"change", "0-0"});
    step("load elsewhere",
         [&] {
             document.SetSelection(2, 2);
             document.Load("q");
         },
         {"2-2", "0-0"});
}

TEST(TextDocument, LoadTakesTheBytesWithoutACopyAndIsNotUndoable)
{
    TextDocument document;
    int changes = 0;
    document.SetChangeHandler([&changes] { ++changes; });
    document.SetText("old");
    std::string file = "line one\r\nline two";
    file.reserve(4096);
    const char *bytes = file.data();
    document.Load(std::move(file));
    EXPECT_EQ(document.TextView().data(), bytes);
    EXPECT_EQ(document.Caret(), 0u);
    EXPECT_EQ(changes, 1); // the SetText only
    EXPECT_FALSE(document.CanUndo());
    document.Replace(18, 0, "!", EditKind::Typing); // into the spare capacity
    EXPECT_EQ(document.TextView().data(), bytes);
    EXPECT_EQ(document.LineCount(), 2u);
}

// The gap moves toward a far caret a slice at a time, without changing a byte, and gets there.
TEST(TextDocument, MovesTheGapInSlices)
{
    std::string text(1000, 'x');
    text += "\r\nend";
    TextDocument document;
    document.Load(std::string(text));
    int slices = 1;
    while (!document.MoveGapToward(10, 100))
        ++slices;
    EXPECT_EQ(slices, 10); // from the end of 1005 bytes to 10, 100 at a time
    EXPECT_EQ(document.Pieces().first.size(), 10u);
    EXPECT_EQ(document.Text(), text);
    document.Replace(10, 0, "typed", EditKind::Typing);
    EXPECT_EQ(document.Pieces().first.size(), 15u); // the edit found the gap where it was
}

// A listener that fails (a layout out of memory) makes the edit as if it had not been tried.
TEST(TextDocument, EditThatTheHandlerRefusesIsTakenBack)
{
    TextDocument document;
    document.Load("ab\r\ncd");
    document.SetSelection(1, 4);
    document.SetSelText("\nX");
    bool refuse = true;
    document.SetEditHandler([&refuse](const TextEdit &) {
        if (refuse)
            throw std::bad_alloc();
    });
    const auto check = [&](const char *name, const std::function<void()> &operation) {
        SCOPED_TRACE(name);
        const std::string text = document.Text();
        const std::size_t anchor = document.Anchor();
        const std::size_t caret = document.Caret();
        EXPECT_THROW(operation(), std::bad_alloc);
        EXPECT_EQ(document.Text(), text);
        EXPECT_EQ(document.Anchor(), anchor);
        EXPECT_EQ(document.Caret(), caret);
        ExpectLines(document, text);
    };
    check("replace", [&] { document.Replace(0, 2, "\r", EditKind::Typing); });
    check("set text", [&] { document.SetText("new"); });
    check("undo", [&] { document.Undo(); });
    check("load", [&] {
        std::string file = "file";
        document.Load(std::move(file));
    });
    refuse = false;
    document.Undo();
    EXPECT_EQ(document.Text(), "ab\r\ncd");
    EXPECT_FALSE(document.CanUndo());
}

} // namespace
