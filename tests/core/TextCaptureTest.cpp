// The capture taken piece by piece with edits in between: once complete, its pieces are the
// document's text byte for byte, whatever the edits did to the bytes copied before them.
#include "core/TextCapture.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using core::EditKind;
using core::TextCapture;
using core::TextDocument;

std::string Joined(const std::vector<TextCapture::Piece> &pieces)
{
    std::string text;
    for (const TextCapture::Piece &piece : pieces)
        text += piece.View();
    return text;
}

// The document's edits reach the capture as the text box hands them on.
struct Captured
{
    Captured()
    {
        document.SetEditHandler([this](const core::TextEdit &edit) { capture.OnEdit(edit); });
    }
    TextDocument document;
    TextCapture capture;
};

TEST(TextCaptureTest, EditsBetweenCopiesLeaveThePiecesEqualToTheText)
{
    // Copies of a few bytes at a time against edits anywhere: before, inside and after what
    // was copied, removing across pieces, undo and redo, and the whole text replaced.
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        Captured captured;
        captured.document.Load(std::string(200 + random() % 300, 'a'));
        captured.capture.Start(captured.document.Length());
        bool complete = false;
        for (int round = 0; round < 400 && !complete; ++round) {
            TextDocument &document = captured.document;
            const std::size_t length = document.Length();
            const std::size_t at = length == 0 ? 0 : random() % (length + 1);
            const std::size_t removed = std::min<std::size_t>(random() % 8, length - at);
            const std::string inserted(random() % 6, static_cast<char>('b' + round % 20));
            switch (random() % 8) {
            case 0:
                document.Undo();
                break;
            case 1:
                document.Redo();
                break;
            case 2:
                if (round % 50 == 0)
                    document.SetText(std::string(random() % 100, 'z'));
                break;
            default:
                document.Replace(at, removed, inserted, EditKind::Other);
            }
            // Completion is only tried now and then, so that many edits meet a partial copy.
            complete = captured.capture.CopySome(document, 1 + random() % 16) && round > 300;
        }
        while (!captured.capture.CopySome(captured.document, 64)) {
        }
        EXPECT_EQ(Joined(captured.capture.Take()), captured.document.Text());
        EXPECT_FALSE(captured.capture.Active());
    }
}

TEST(TextCaptureTest, CopiesNoMoreThanAskedAndSharesTheBlocksItTook)
{
    Captured captured;
    captured.document.Load(std::string(10, 'x'));
    captured.capture.Start(10);
    EXPECT_FALSE(captured.capture.CopySome(captured.document, 4));
    captured.document.Replace(10, 0, "y", EditKind::Typing);
    EXPECT_FALSE(captured.capture.CopySome(captured.document, 6));
    // The typed byte is one gap at the end: one more byte completes it.
    EXPECT_TRUE(captured.capture.CopySome(captured.document, 1));
    const std::vector<TextCapture::Piece> pieces = captured.capture.Take();
    EXPECT_EQ(Joined(pieces), "xxxxxxxxxxy");
    // Edits after the capture is taken change nothing in its pieces.
    captured.document.Replace(0, 11, "", EditKind::Other);
    EXPECT_EQ(Joined(pieces), "xxxxxxxxxxy");
}

TEST(TextCaptureTest, AnEmptyTextIsCompleteAtOnce)
{
    Captured captured;
    captured.capture.Start(0);
    EXPECT_TRUE(captured.capture.CopySome(captured.document, 0));
    EXPECT_TRUE(captured.capture.Take().empty());
}

} // namespace
