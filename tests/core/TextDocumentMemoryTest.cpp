// Out of memory at every allocation an edit makes: the document (text, selection, lines, undo
// history) and the layout that follows it stay exactly as they were. The seam is this test
// program's own operator new, which fails on request (FailingAllocations).
#include "FailingAllocations.h"
#include "core/TextDocument.h"
#include "core/WrapLayout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {

using core::EditKind;
using core::TextDocument;

// Gives every character the same advance of 64, so a visual line holds six characters and a tab
// interval spans four. Even the short test text then wraps into many visual lines, and a layout
// that missed an edit shows in their starts.
core::WrapMetrics Narrow()
{
    core::WrapMetrics metrics;
    metrics.advances.fill(64);
    metrics.tabInterval = 256;
    metrics.width = 6 * 64;
    return metrics;
}

// A document with a history: a program edit, a closed typing step, an undone step to redo, or
// an open typing step, as the setup leaves it.
struct Edited
{
    explicit Edited(void (*setup)(TextDocument &), bool utf8 = false)
        : document(utf8 ? core::TextFormat{}
                        : core::TextFormat{
                            core::TextEncoding::Windows1252, core::LineBreakStyle::CrLf, false})
    {
        document.SetEditHandler([this](const core::TextEdit &edit) { layout.OnEdit(edit); });
        // In UTF-8 long enough for the code point index to have checkpoints to keep, and all of
        // it in Windows-1252 too.
        document.Load(utf8 ? "first \xC3\xA9 line\r\n" + std::string(3000, 'w')
                                 + "second \xC3\xBC line of words\rthird"
                           : std::string("first line\r\nsecond line of words\rthird"),
                      document.Format());
        // The metrics come before WrapAll, so that the loaded text is wrapped at the narrow width.
        layout.SetMetrics(Narrow());
        layout.WrapAll();
        // The inserted text ends in a lone LF, so the document mixes CR LF, CR and LF breaks, and
        // the history holds one program edit before the setup adds its own.
        document.SetSelection(5, 5);
        document.SetSelText(" (inserted)\n");
        setup(document);
    }

    // Everything observable, then what typing and undoing all and redoing all show.
    std::vector<std::string> Probe()
    {
        // Changes the document as it goes, so it can be called once per Edited, and two results
        // compare only if both objects were built alike. Each snapshot is one string, and the
        // number of snapshots matters too: a lost or extra undo step makes the lists differ in
        // length.
        std::vector<std::string> seen;
        const auto look = [&] {
            std::string state = document.Text() + "|" + std::to_string(document.Anchor()) + ","
                                + std::to_string(document.Caret()) + "|"
                                + std::string(core::EncodingName(document.Encoding())) + "|";
            // Samples the character-to-byte mapping at every 97th character, which spreads lookups
            // over the long text without listing each offset. The stride seldom ends on the last
            // character, so the end is added separately below.
            for (std::size_t k = 0; k <= document.CharacterCount(); k += 97)
                state += std::to_string(document.ByteOffset(k)) + " ";
            state += std::to_string(document.ByteOffset(document.CharacterCount())) + "|";
            const core::ByteCensus &census = document.Census();
            state += std::to_string(census.controls) + " " + std::to_string(census.pastAscii) + " "
                     + std::to_string(census.unassigned) + " "
                     + std::to_string(census.carriageReturns) + "|";
            for (std::size_t line = 0; line < document.LineCount(); ++line)
                state += std::to_string(document.LineStart(line)) + " ";
            state += "|";
            for (std::size_t k = 0; k < layout.VisualLineCount(); ++k)
                state += std::to_string(layout.VisualLineStart(k)) + " ";
            seen.push_back(state);
        };
        look();
        // Typing one more character brings out state that the text alone hides: whether the last
        // typing step is still open decides if "z" joins it or starts a step of its own, and the
        // undo loop below then shows a different sequence.
        document.Replace(document.Caret(), 0, "z", EditKind::Typing);
        look();
        // Walking back to the beginning and forward again compares the contents of each history
        // step, not only the current text.
        while (document.CanUndo()) {
            document.Undo();
            look();
        }
        while (document.CanRedo()) {
            document.Redo();
            look();
        }
        return seen;
    }

    // Declared before the layout, which refers to it: members are built in this order and
    // destroyed in reverse, so the document outlives the layout.
    TextDocument document;
    core::WrapLayout layout{document};
};

// Leaves the typing step open, since nothing follows that would close it.
void TypingOpen(TextDocument &document)
{
    document.Replace(document.Caret(), 0, "ab", EditKind::Typing);
}

void RedoWaiting(TextDocument &document)
{
    TypingOpen(document);
    document.Undo();
}

// Gives SetSelText a range to replace while an undone step still waits, so a failure must preserve
// both the selection and the redo.
void SelectedWithRedo(TextDocument &document)
{
    RedoWaiting(document);
    document.SetSelection(2, 20);
}

TEST(TextDocumentMemory, EveryFailedAllocationLeavesTheDocumentAsItWas)
{
    struct Row
    {
        const char *name;
        // Plain function pointers, so the lambdas capture nothing and the same state can be built
        // afresh for each attempt.
        void (*setup)(TextDocument &);
        void (*operation)(TextDocument &);
    };
    const Row rows[] = {
        {"typing into the open step",
         TypingOpen,
         [](TextDocument &d) { d.Replace(d.Caret(), 0, "\r", EditKind::Typing); }},
        {"Backspace over the start of the open step",
         TypingOpen,
         [](TextDocument &d) { d.Replace(d.Caret() - 4, 4, "", EditKind::Typing); }},
        {"typing over a selection",
         TypingOpen,
         [](TextDocument &d) { d.Replace(1, 8, "\r\nxy z", EditKind::Typing); }},
        {"SetText", TypingOpen, [](TextDocument &d) { d.SetText("all\r\nnew text here"); }},
        {"SetSelText",
         SelectedWithRedo,
         [](TextDocument &d) { d.SetSelText("one two three four\n"); }},
        {"Undo", TypingOpen, [](TextDocument &d) { d.Undo(); }},
        {"Redo", RedoWaiting, [](TextDocument &d) { d.Redo(); }},
        {"Load", TypingOpen, [](TextDocument &d) { d.Load(std::string(300, 'w') + "\r\nx y"); }},
        {"a compound move",
         TypingOpen,
         [](TextDocument &d) {
             // Joins both Replace calls into one step for as long as it lives. If the second one
             // runs out of memory, the first has already happened and must be taken back as well,
             // or "first " would be missing from the text.
             core::CompoundEdit move(d);
             d.Replace(0, 6, "", EditKind::Other);
             d.Replace(9, 0, "first ", EditKind::Other);
         }},
        {"a paste that splits a stretch of code points",
         TypingOpen,
         [](TextDocument &d) {
             // In the UTF-8 document offset 40 falls inside the long run of w, so the paste cuts
             // that run in two and adds a two-byte character behind 5000 single-byte ones.
             d.Replace(40, 3, std::string(5000, 'p') + "\xCE\xB1", EditKind::Other);
         }},
        {"ConvertEncoding",
         TypingOpen,
         [](TextDocument &d) {
             // Converts to whichever encoding the document does not have, so the two passes of the
             // utf8 loop cover both directions.
             d.ConvertEncoding(d.Encoding() == core::TextEncoding::Utf8
                                   ? core::TextEncoding::Windows1252
                                   : core::TextEncoding::Utf8);
         }},
        {"ConvertLineBreaks",
         TypingOpen,
         [](TextDocument &d) { d.ConvertLineBreaks(core::LineBreakStyle::Lf); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        for (const bool utf8 : {false, true}) {
            SCOPED_TRACE(utf8 ? "UTF-8" : "Windows-1252");
            // Has no upper bound: the failure moves one allocation further each round, until the
            // operation finishes before reaching it and the loop breaks.
            for (long failing = 0;; ++failing) {
                SCOPED_TRACE(failing);
                Edited edited(row.setup, utf8);
                bool failed = false;
                // Armed only after the document and the trace are built, so the count starts with
                // the operation's own allocations.
                testing_support::FailingAllocations refusing(failing);
                try {
                    row.operation(edited.document);
                } catch (const std::bad_alloc &) {
                    failed = true;
                }
                // Has to come before the second Edited and the probes, which allocate memory
                // themselves and must not be refused.
                refusing.Stop();
                if (!failed)
                    break; // every allocation it makes has failed once
                Edited untouched(row.setup, utf8);
                // Compares with a document that was set up the same way but never operated on. The
                // assertion ends the test at the first difference, and the traces name the
                // operation, the encoding and the allocation that failed.
                ASSERT_EQ(edited.Probe(), untouched.Probe());
            }
        }
    }
}

} // namespace
