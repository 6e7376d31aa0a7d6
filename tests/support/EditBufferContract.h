// What every document text box promises through EditBuffer, as one table of named cases that
// runs against each implementation: the in-memory buffer, the document and the real text box.
// Header-only and window-free, so both the core and the window tests include it.
#pragma once

#include "core/EditBuffer.h"
#include "core/TextLook.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace contract {

// Makes a fresh, empty buffer; a shared_ptr so that a box owned by a window can be handed out
// with a deleter of its own.
using EditBufferFactory = std::function<std::shared_ptr<core::EditBuffer>()>;

// A case gets an empty buffer and the number of Change calls so far (kept current); it compares
// differences of that number.
struct EditBufferCase
{
    const char *name;
    // A plain function pointer, so the lambdas in the table must capture nothing; all they need
    // comes through the two parameters. The count is a reference because it goes on rising while
    // the case runs.
    void (*run)(core::EditBuffer &buffer, const int &changes);
};

// Selects as the commands do: SelStart first, then SelLength.
inline void Select(core::EditBuffer &buffer, std::size_t start, std::size_t length)
{
    // The order matters: setting SelStart drops the selection, so a length set first would be
    // lost.
    buffer.SetSelStart(start);
    buffer.SetSelLength(length);
}

inline std::string AllBytes()
{
    std::string bytes;
    // The counter is an int because a char cannot reach 256 and the loop would not end. The string
    // starts with a zero byte, which also catches code that treats the text as zero-terminated.
    for (int c = 0; c < 256; ++c)
        bytes += static_cast<char>(c);
    return bytes;
}

// The table is built on the first call and shared by every source file that includes this header,
// as the function is inline.
inline const std::vector<EditBufferCase> &EditBufferCases()
{
    using core::EditBuffer;
    static const std::vector<EditBufferCase> cases = {
        {"SelText replaces the selection and puts the caret after it",
         [](EditBuffer &b, const int &changes) {
             b.SetText("abc");
             // Taken after SetText, which itself counts as a change, so that only the replacement
             // is measured.
             const int before = changes;
             Select(b, 1, 1);
             EXPECT_EQ(b.SelText(), "b");
             b.SetSelText("XYZ");
             EXPECT_EQ(b.Text(), "aXYZc");
             // The start of 1 plus the three inserted characters.
             EXPECT_EQ(b.SelStart(), 4u);
             EXPECT_EQ(b.SelLength(), 0u);
             EXPECT_EQ(changes - before, 1);
         }},
        {"SelText with nothing selected inserts at the caret",
         [](EditBuffer &b, const int &changes) {
             b.SetText("abc");
             const int before = changes;
             b.SetSelStart(3);
             b.SetSelText("d");
             EXPECT_EQ(b.Text(), "abcd");
             EXPECT_EQ(b.SelStart(), 4u);
             EXPECT_EQ(changes - before, 1);
         }},
        {"An empty SelText with nothing selected changes nothing",
         [](EditBuffer &b, const int &changes) {
             b.SetText("abc");
             const int before = changes;
             b.SetSelStart(1);
             b.SetSelText("");
             EXPECT_EQ(b.Text(), "abc");
             EXPECT_EQ(b.SelStart(), 1u);
             // With no selection and nothing to insert the text stays equal, so no Change may be
             // raised; a document would otherwise be marked as edited for nothing.
             EXPECT_EQ(changes - before, 0);
         }},
        {"An empty SelText deletes the selection",
         [](EditBuffer &b, const int &changes) {
             b.SetText("abc");
             const int before = changes;
             Select(b, 0, 3);
             b.SetSelText("");
             EXPECT_EQ(b.Text(), "");
             EXPECT_EQ(b.SelStart(), 0u);
             EXPECT_EQ(changes - before, 1);
         }},
        {"The selected text again: no Change, the caret still moves",
         [](EditBuffer &b, const int &changes) {
             b.SetText("abc");
             const int before = changes;
             Select(b, 1, 1);
             b.SetSelText("b");
             EXPECT_EQ(b.Text(), "abc");
             // The caret lands after the inserted text, 1 + 1 = 2, just as if the text had
             // differed; only the Change call is left out.
             EXPECT_EQ(b.SelStart(), 2u);
             EXPECT_EQ(b.SelLength(), 0u);
             EXPECT_EQ(changes - before, 0);
         }},
        {"CR LF goes in as two characters",
         [](EditBuffer &b, const int &) {
             b.SetSelText("a\r\nb");
             EXPECT_EQ(b.Text(), "a\r\nb");
             // Each line break counts as two positions; a box that folds CR LF into one character
             // would give 3 here and shift all later offsets.
             EXPECT_EQ(b.Length(), 4u);
             EXPECT_EQ(b.SelStart(), 4u);
         }},
        {"The selection is clamped to the text",
         [](EditBuffer &b, const int &changes) {
             b.SetText("abc");
             const int before = changes;
             b.SetSelStart(10);
             // Start 10 stops at the end, 3, where no length is left to select; from start 1 the
             // same length of 10 is cut to the remaining 2.
             EXPECT_EQ(b.SelStart(), 3u);
             b.SetSelLength(10);
             EXPECT_EQ(b.SelLength(), 0u);
             Select(b, 1, 10);
             EXPECT_EQ(b.SelLength(), 2u);
             EXPECT_EQ(b.SelText(), "bc");
             EXPECT_EQ(changes - before, 0);
         }},
        {"SelStart throws the selection away",
         [](EditBuffer &b, const int &) {
             b.SetText("abcdef");
             Select(b, 1, 3);
             EXPECT_EQ(b.SelText(), "bcd");
             // The new start lies inside the old selection of 1 to 4, and still nothing of it
             // survives.
             b.SetSelStart(2);
             EXPECT_EQ(b.SelLength(), 0u);
             EXPECT_EQ(b.SelText(), "");
         }},
        {"A new Text puts the caret at 0 and changes once; the same Text does not change",
         [](EditBuffer &b, const int &changes) {
             b.SetText("abc");
             Select(b, 1, 2);
             const int before = changes;
             b.SetText("wxyz");
             EXPECT_EQ(b.SelStart(), 0u);
             EXPECT_EQ(b.SelLength(), 0u);
             EXPECT_EQ(changes - before, 1);
             // Moves the caret off 0 first, so the next check shows that setting the same text
             // resets it even though no Change is raised.
             b.SetSelStart(2);
             b.SetText("wxyz");
             EXPECT_EQ(b.SelStart(), 0u);
             EXPECT_EQ(changes - before, 1);
         }},
        {"Every byte goes in and comes out as it was, through Text, TextView and SelText",
         [](EditBuffer &b, const int &) {
             const std::string bytes = AllBytes();
             b.SetText(bytes);
             EXPECT_EQ(b.Text(), bytes);
             EXPECT_EQ(b.TextView(), bytes);
             EXPECT_EQ(b.Length(), 256u);
             Select(b, 0, 256);
             EXPECT_EQ(b.SelText(), bytes);
             // Inserts at 128, between the last ASCII byte and the first one above it, so the
             // bytes on both sides must survive an edit in the middle as well as a plain load. The
             // result is 512 bytes long.
             b.SetSelStart(128);
             b.SetSelText(bytes);
             EXPECT_EQ(b.Text(), bytes.substr(0, 128) + bytes + bytes.substr(128));
         }},
    };
    return cases;
}

// The look every document box starts with.
inline void ExpectDefaultLook(const core::TextLook &look)
{
    // The size is compared exactly, which holds because 9.75 has an exact float value.
    EXPECT_EQ(look.Font(), (core::FontRecord{"Courier New", false, false, 9.75f}));
    EXPECT_EQ(look.BackColor(), core::Color::WindowBackground());
    EXPECT_EQ(look.ForeColor(), core::Color::WindowText());
}

// Each case gets a buffer of its own from the factory, so no text, caret or handler carries over.
// The cases use EXPECT, so a failed one does not keep the rest from running, and the trace names
// it.
inline void RunEditBufferContract(const EditBufferFactory &make)
{
    for (const EditBufferCase &row : EditBufferCases()) {
        SCOPED_TRACE(row.name);
        const std::shared_ptr<core::EditBuffer> buffer = make();
        int changes = 0;
        buffer->SetChangeHandler([&changes] { ++changes; });
        row.run(*buffer, changes);
        // The handler refers to the local counter, which dies before the buffer does, and the
        // factory may keep the buffer alive even longer. Left in place, a later change would write
        // to a counter that no longer exists.
        buffer->SetChangeHandler(nullptr);
    }
}

} // namespace contract
