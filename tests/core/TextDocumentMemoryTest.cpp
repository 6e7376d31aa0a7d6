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
    explicit Edited(void (*setup)(TextDocument &))
    {
        document.SetEditHandler([this](const core::TextEdit &edit) { layout.OnEdit(edit); });
        document.Load("first line\r\nsecond line of words\rthird");
        layout.SetMetrics(Narrow());
        layout.WrapAll();
        document.SetSelection(5, 5);
        document.SetSelText(" (inserted)\n");
        setup(document);
    }

    // Everything observable, then what typing and undoing all and redoing all show.
    std::vector<std::string> Probe()
    {
        std::vector<std::string> seen;
        const auto look = [&] {
            std::string state = document.Text() + "|" + std::to_string(document.Anchor()) + ","
                                + std::to_string(document.Caret()) + "|";
            for (std::size_t line = 0; line < document.LineCount(); ++line)
                state += std::to_string(document.LineStart(line)) + " ";
            state += "|";
            for (std::size_t k = 0; k < layout.VisualLineCount(); ++k)
                state += std::to_string(layout.VisualLineStart(k)) + " ";
            seen.push_back(state);
        };
        look();
        document.Replace(document.Caret(), 0, "z", EditKind::Typing);
        look();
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

    TextDocument document;
    core::WrapLayout layout{document};
};

void TypingOpen(TextDocument &document)
{
    document.Replace(document.Caret(), 0, "ab", EditKind::Typing);
}

void RedoWaiting(TextDocument &document)
{
    TypingOpen(document);
    document.Undo();
}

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
             core::CompoundEdit move(d);
             d.Replace(0, 6, "", EditKind::Other);
             d.Replace(9, 0, "first ", EditKind::Other);
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        for (long failing = 0;; ++failing) {
            SCOPED_TRACE(failing);
            Edited edited(row.setup);
            bool failed = false;
            testing_support::FailingAllocations refusing(failing);
            try {
                row.operation(edited.document);
            } catch (const std::bad_alloc &) {
                failed = true;
            }
            refusing.Stop();
            if (!failed)
                break; // every allocation it makes has failed once
            Edited untouched(row.setup);
            ASSERT_EQ(edited.Probe(), untouched.Probe());
        }
    }
}

} // namespace
