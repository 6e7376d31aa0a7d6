// The document text box out of memory: an edit that fails at any allocation leaves the text and
// the layout in step, and the box goes on wrapping in idle time.
#include "FailingAllocations.h"
#include "platform/DocumentTextBox.h"

#include <QApplication>
#include <QClipboard>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::DocumentTextBox;

// Where each visual line starts, and where the last one ends.
std::vector<std::size_t> Rows(const core::WrapLayout &layout, std::size_t length)
{
    std::vector<std::size_t> rows;
    for (std::size_t row = 0; row < layout.VisualLineCount(); ++row)
        rows.push_back(layout.VisualLineStart(row));
    rows.push_back(length);
    return rows;
}

// The box's layout once its idle wrapping is done, against one made from scratch for its text.
void ExpectFreshLayout(DocumentTextBox &box)
{
    for (int turn = 0; turn < 1000 && !box.Layout().IsComplete(); ++turn)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(box.Layout().IsComplete()) << "the idle wrapping stopped";
    core::WrapLayout fresh(box.Document());
    fresh.SetMetrics(box.Layout().Metrics());
    fresh.WrapAll();
    const std::size_t length = box.Document().Length();
    EXPECT_EQ(box.Layout().VisualLineCount(), fresh.VisualLineCount());
    EXPECT_TRUE(Rows(box.Layout(), length) == Rows(fresh, length));
}

TEST(DocumentTextBoxMemoryTest, APasteOutOfMemoryAtAnyAllocationLeavesTheLayoutInStep)
{
    std::string text;
    for (int line = 0; line < 3000; ++line)
        text += "line " + std::to_string(line) + " of a document with some words\r\n";
    text += "the last line";
    QString paste;
    while (paste.size() < 300 * 1024)
        paste += QStringLiteral("pasted words that wrap ");
    QApplication::clipboard()->setText(paste);
    const std::size_t at = text.size() / 2;

    bool refused = true;
    for (long allowed = 0; refused; ++allowed) {
        SCOPED_TRACE(allowed);
        DocumentTextBox box;
        box.resize(400, 300);
        box.show();
        box.LoadText(std::string(text));
        box.SetSelStart(at);
        ExpectFreshLayout(box);
        {
            testing_support::FailingAllocations failing(allowed);
            box.Paste();
            refused = failing.Stop();
        }
        // What failed after the edit was kept comes back at the next paint (the message over
        // the window brings one).
        box.viewport()->repaint();
        const std::size_t length = box.Document().Length();
        EXPECT_TRUE(length == text.size() || length == text.size() + paste.size());
        ExpectFreshLayout(box);
        if (HasFailure())
            break;
    }
}

} // namespace
