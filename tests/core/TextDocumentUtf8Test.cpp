// A UTF-8 document: code-point positions and UTF-16 offsets against a plain model through random
// edits, undo and redo; no edit or caret ever inside a code point; and the conversions of its
// format.
#include "core/CodePointIndex.h"
#include "core/GapBuffer.h"
#include "core/TextDocument.h"

#include "core/MemoryEditBuffer.h"
#include "core/Utf8.h"
#include "tests/support/EditBufferContract.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using core::EditKind;
using core::LineBreakStyle;
using core::TextDocument;
using core::TextEncoding;
using core::TextFormat;

TextFormat Utf8Lf()
{
    return TextFormat{TextEncoding::Utf8, LineBreakStyle::Lf, false};
}

// The byte offset of every code point, and of the end: the plain model of the index.
std::vector<std::size_t> Offsets(const std::string &text)
{
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!core::IsContinuationByte(text[i]))
            offsets.push_back(i);
    }
    offsets.push_back(text.size());
    return offsets;
}

// The UTF-16 units of a text: two for a code point above U+FFFF, one for any other.
std::size_t Units(std::string_view text)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const core::DecodedCodePoint decoded = core::DecodeUtf8(text, i);
        units += decoded.codePoint > 0xFFFF ? 2 : 1;
        i += decoded.length;
    }
    return units;
}

void ExpectPositions(const TextDocument &document, std::mt19937 &random)
{
    const std::string text = document.Text();
    ASSERT_TRUE(core::IsValidUtf8(text));
    const std::vector<std::size_t> offsets = Offsets(text);
    ASSERT_EQ(document.CharacterCount(), offsets.size() - 1);
    // Every position of a short text, a sample of a long one, and the ends.
    const std::size_t step = offsets.size() < 3000 ? 1 : offsets.size() / 1500;
    // Units before each code point: one for each before it, and one more for each of four bytes.
    std::vector<std::size_t> units(1, 0);
    for (std::size_t k = 0; k + 1 < offsets.size(); ++k)
        units.push_back(units.back() + (offsets[k + 1] - offsets[k] == 4 ? 2 : 1));
    for (std::size_t k = random() % step; k < offsets.size(); k += step) {
        ASSERT_EQ(document.ByteOffset(k), offsets[k]) << "code point " << k;
        ASSERT_EQ(document.CharacterPosition(offsets[k]), k) << "offset " << offsets[k];
        ASSERT_EQ(document.Utf16Offset(offsets[k]), units[k]) << "offset " << offsets[k];
        ASSERT_EQ(document.ByteOffsetOfUtf16(units[k]), offsets[k]) << "units " << units[k];
        // Between the two units of a character, its end.
        if (k + 1 < offsets.size() && units[k + 1] == units[k] + 2) {
            ASSERT_EQ(document.ByteOffsetOfUtf16(units[k] + 1), offsets[k + 1]);
        }
    }
    ASSERT_EQ(document.ByteOffset(offsets.size() + 5), text.size());
    ASSERT_EQ(document.CharacterPosition(text.size()), offsets.size() - 1);
    ASSERT_EQ(document.ByteOffsetOfUtf16(units.back() + 5), text.size());
}

std::string RandomText(std::mt19937 &random, std::size_t codePoints)
{
    static const char *const kPieces[] = {"a",
                                          "Z",
                                          " ",
                                          "\r\n",
                                          "\n",
                                          "\xC3\xA9",
                                          "\xCE\xA9",
                                          "\xE6\x97\xA5",
                                          "e\xCC\x81",
                                          "\xF0\x9F\x98\x80",
                                          "\xD7\xA9",
                                          "0123456789"};
    std::string text;
    for (std::size_t k = 0; k < codePoints; ++k)
        text += kPieces[random() % std::size(kPieces)];
    return text;
}

TEST(TextDocumentUtf8, KeepsTheEditBufferContract)
{
    // Every case but the one that puts all 256 bytes in: most of them are no UTF-8.
    const std::function<std::shared_ptr<core::EditBuffer>()> makers[]
        = {[] { return std::make_shared<TextDocument>(TextFormat{}); },
           [] { return std::make_shared<core::MemoryEditBuffer>("", TextEncoding::Utf8); }};
    for (const auto &make : makers) {
        for (const contract::EditBufferCase &row : contract::EditBufferCases()) {
            if (std::string_view(row.name).starts_with("Every byte"))
                continue;
            SCOPED_TRACE(row.name);
            const std::shared_ptr<core::EditBuffer> buffer = make();
            int changes = 0;
            buffer->SetChangeHandler([&changes] { ++changes; });
            row.run(*buffer, changes);
        }
    }
}

TEST(TextDocumentUtf8, CodePointPositionsFollowRandomEditsUndoAndRedo)
{
    std::mt19937 random(7);
    TextDocument document{TextFormat{}};
    // Every edit the handler hears tells the units of what it removed, gone by then.
    std::string before;
    document.SetEditHandler([&](const core::TextEdit &edit) {
        EXPECT_EQ(document.RemovedUtf16Units(),
                  Units(std::string_view(before).substr(edit.position, edit.removed)));
        before = document.Text();
    });
    document.Load(RandomText(random, 20000), TextFormat{});
    ExpectPositions(document, random);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const std::vector<std::size_t> offsets = Offsets(document.Text());
        const std::size_t count = offsets.size() - 1;
        const std::size_t at = random() % (count + 1);
        const std::size_t removed
            = std::min<std::size_t>(count - at, random() % 8 == 0 ? random() % 9000 : random() % 4);
        // Mostly typing near the last edit, now and then a large paste or a far jump.
        const std::size_t inserted = random() % 10 == 0 ? random() % 12000 : random() % 3;
        const EditKind kind = random() % 2 == 0 ? EditKind::Typing : EditKind::Other;
        document.Replace(
            offsets[at], offsets[at + removed] - offsets[at], RandomText(random, inserted), kind);
        ExpectPositions(document, random);
        if (random() % 7 == 0) {
            document.Undo();
            ExpectPositions(document, random);
            if (random() % 2 == 0) {
                document.Redo();
                ExpectPositions(document, random);
            }
        }
    }
    while (document.CanUndo())
        document.Undo();
    ExpectPositions(document, random);
}

// Mixed text, and ASCII alone, which the index takes without counting.
TEST(TextDocumentUtf8, ALargeLoadIsIndexedInPartsAlike)
{
    std::mt19937 random(3);
    std::string text;
    while (text.size() < (20u << 20))
        text += RandomText(random, 4096);
    std::string ascii = text;
    for (char &c : ascii)
        c = static_cast<char>(c & 0x7F);
    for (const std::string *large : {&text, &ascii}) {
        TextDocument document{TextFormat{}};
        document.Load(std::string(*large), TextFormat{});
        ExpectPositions(document, random);
    }
}

// ASCII is indexed without counting, straight into place: the same checkpoints, counts and
// units as the counted build, in one part and in several.
TEST(TextDocumentUtf8, AnIndexOfAsciiIsTheCountedOne)
{
    std::mt19937 random(8);
    for (const std::size_t size : {std::size_t{0},
                                   std::size_t{1},
                                   std::size_t{1024},
                                   std::size_t{1025},
                                   std::size_t{5000},
                                   (std::size_t{20} << 20) + 7}) {
        SCOPED_TRACE(size);
        std::string text(size, 'a');
        for (char &c : text)
            c = static_cast<char>(0x20 + random() % 0x5F);
        core::GapBuffer bytes;
        bytes.Adopt(std::string(text));
        core::CodePointIndex ascii;
        core::CodePointIndex counted;
        ascii.Build(text, true);
        counted.Build(text, false);
        EXPECT_EQ(ascii.CheckpointCount(), counted.CheckpointCount());
        EXPECT_EQ(ascii.TotalUtf16Units(), size);
        for (int sample = 0; sample < 200; ++sample) {
            const std::size_t at = random() % (size + 1);
            ASSERT_EQ(ascii.CodePointsBefore(bytes, at), at);
            ASSERT_EQ(ascii.ByteOffset(bytes, at), at);
            ASSERT_EQ(ascii.Utf16Before(bytes, at), at);
            ASSERT_EQ(ascii.ByteOffsetOfUtf16(bytes, at), at);
        }
    }
}

TEST(TextDocumentUtf8, NoEditOrCaretLandsInsideACodePoint)
{
    TextDocument document{TextFormat{}};
    document.SetText("a\xE6\x97\xA5"
                     "b\xF0\x9F\x98\x80");
    // An edit that starts or ends inside a code point takes the whole of it.
    document.Replace(2, 1, "x", EditKind::Other);
    EXPECT_EQ(document.Text(), "axb\xF0\x9F\x98\x80");
    document.Replace(4, 0, "y", EditKind::Other);
    EXPECT_EQ(document.Text(), "axby\xF0\x9F\x98\x80");
    // A caret moved into a code point goes on in the direction it moved.
    document.SetSelection(4, 4);
    document.SetSelection(6, 6);
    EXPECT_EQ(document.Caret(), 8u);
    document.SetSelection(7, 7);
    EXPECT_EQ(document.Caret(), 4u);
    // Bytes that are not UTF-8 enter as U+FFFD, so the text stays well formed.
    document.Replace(0, 1, "caf\xE9", EditKind::Typing);
    EXPECT_EQ(document.Text().substr(0, 6), "caf\xEF\xBF\xBD");
    EXPECT_TRUE(core::IsValidUtf8(document.Text()));
    EXPECT_EQ(document.NextCodePoint(6), 7u);
    EXPECT_EQ(document.PreviousCodePoint(6), 3u);
}

TEST(TextDocumentUtf8, EditsAndCaretsAtAnyByteKeepTheTextWellFormed)
{
    // Positions and bytes as a careless caller would give them: anywhere, and not UTF-8.
    std::mt19937 random(5);
    TextDocument document{TextFormat{}};
    document.Load(RandomText(random, 3000), TextFormat{});
    const auto isBoundary = [&](std::size_t position) {
        return position >= document.Length() || !core::IsContinuationByte(document.At(position));
    };
    for (int round = 0; round < 2000; ++round) {
        SCOPED_TRACE(round);
        const std::size_t at = random() % (document.Length() + 2);
        switch (random() % 4) {
        case 0: {
            std::string bytes(random() % 5, '\0');
            for (char &c : bytes)
                c = static_cast<char>(random());
            document.Replace(at, random() % 6, bytes, EditKind::Typing);
            break;
        }
        case 1:
            document.SetSelection(at, random() % (document.Length() + 2));
            break;
        case 2:
            document.SetSelText(RandomText(random, random() % 3));
            break;
        default:
            if (document.CanUndo())
                document.Undo();
            break;
        }
        ASSERT_TRUE(core::IsValidUtf8(document.Text()));
        ASSERT_TRUE(isBoundary(document.Anchor()));
        ASSERT_TRUE(isBoundary(document.Caret()));
    }
    ExpectPositions(document, random);
}

TEST(TextDocumentUtf8, EditBufferPositionsCountCodePoints)
{
    TextDocument document{TextFormat{}};
    document.SetText("\xCE\xA9mega \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80!");
    document.SetSelStart(6);
    document.SetSelLength(2);
    EXPECT_EQ(document.SelText(), "\xE6\x97\xA5\xE6\x9C\xAC");
    EXPECT_EQ(document.SelStart(), 6u);
    EXPECT_EQ(document.SelLength(), 2u);
    EXPECT_EQ(document.SelectionStart(), 7u);
    document.SetSelText("\xCE\xB1");
    EXPECT_EQ(document.SelStart(), 7u);
    EXPECT_EQ(document.CharacterCount(), 10u);
    document.SetSelStart(100);
    EXPECT_EQ(document.SelStart(), 10u);
    document.SetSelStart(8);
    document.SetSelLength(static_cast<std::size_t>(-1));
    EXPECT_EQ(document.SelText(), "\xF0\x9F\x98\x80!");
    // A Windows-1252 document counts bytes, as ever.
    TextDocument old;
    old.SetText("\xCE\xA9x");
    old.SetSelStart(1);
    EXPECT_EQ(old.SelStart(), 1u);
    EXPECT_EQ(old.Encoding(), TextEncoding::Windows1252);
}

TEST(TextDocumentUtf8, ConversionToWindows1252IsRefusedOrDoneAndUndone)
{
    TextDocument document{TextFormat{TextEncoding::Utf8, LineBreakStyle::CrLf, true}};
    int changes = 0;
    document.SetChangeHandler([&] { ++changes; });
    document.SetText("caf\xC3\xA9\r\n\xCE\xA9");
    changes = 0;
    // Refused: nothing changes, and the character and its line are named.
    const auto refused = document.ConvertEncoding(TextEncoding::Windows1252);
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, (core::Unconvertible{U'\u03A9', 2}));
    EXPECT_EQ(document.Text(), "caf\xC3\xA9\r\n\xCE\xA9");
    EXPECT_EQ(document.Encoding(), TextEncoding::Utf8);
    EXPECT_EQ(changes, 0);

    // Done: the same characters in the other bytes, the caret on the same character.
    document.Replace(7, 2, "!", EditKind::Other);
    document.SetSelection(3, 5);
    changes = 0;
    EXPECT_FALSE(document.ConvertEncoding(TextEncoding::Windows1252));
    EXPECT_EQ(document.Text(), "caf\xE9\r\n!");
    EXPECT_EQ(document.Encoding(), TextEncoding::Windows1252);
    EXPECT_FALSE(document.Format().byteOrderMark);
    EXPECT_EQ(document.SelText(), "\xE9");
    EXPECT_EQ(changes, 1);
    // Undo takes the encoding back with the bytes, so the steps before it still fit.
    document.Undo();
    EXPECT_EQ(document.Text(), "caf\xC3\xA9\r\n!");
    EXPECT_EQ(document.Encoding(), TextEncoding::Utf8);
    EXPECT_EQ(document.CharacterCount(), 7u);
    document.Undo();
    EXPECT_EQ(document.Text(), "caf\xC3\xA9\r\n\xCE\xA9");
    document.Redo();
    document.Redo();
    EXPECT_EQ(document.Text(), "caf\xE9\r\n!");
    EXPECT_EQ(document.Encoding(), TextEncoding::Windows1252);
    // And back to UTF-8.
    EXPECT_FALSE(document.ConvertEncoding(TextEncoding::Utf8));
    EXPECT_EQ(document.Text(), "caf\xC3\xA9\r\n!");
    EXPECT_EQ(document.CharacterCount(), 7u);
}

TEST(TextDocumentUtf8, LineBreakConversionIsOneStepWithItsStyle)
{
    TextDocument document{TextFormat{}};
    document.Load("one\r\ntwo\rthree\n\xCE\xA9", TextFormat{});
    document.SetSelection(15, 15); // before the Ω on the last line
    document.ConvertLineBreaks(LineBreakStyle::Lf);
    EXPECT_EQ(document.Text(), "one\ntwo\nthree\n\xCE\xA9");
    EXPECT_EQ(document.LineBreak(), "\n");
    EXPECT_EQ(document.Caret(), 14u);
    document.Replace(3, 0, document.LineBreak(), EditKind::Typing);
    document.Undo();
    document.Undo();
    EXPECT_EQ(document.Text(), "one\r\ntwo\rthree\n\xCE\xA9");
    EXPECT_EQ(document.LineBreak(), "\r\n");
    EXPECT_EQ(document.Caret(), 15u);
}

TEST(TextDocumentUtf8, LoadTakesTheFormatOfTheFile)
{
    TextDocument document;
    document.Load("\xCE\xA9\n", Utf8Lf());
    EXPECT_EQ(document.Format(), Utf8Lf());
    EXPECT_EQ(document.CharacterCount(), 2u);
    document.Load("\xE9\r\n", TextFormat{TextEncoding::Windows1252, LineBreakStyle::CrLf, false});
    EXPECT_EQ(document.CharacterCount(), 3u);
    EXPECT_EQ(document.Encoding(), TextEncoding::Windows1252);
}

} // namespace
