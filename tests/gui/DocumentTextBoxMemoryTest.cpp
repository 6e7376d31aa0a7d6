// The document text box out of memory: an edit that fails at any allocation leaves the text and
// the layout in step, and the box goes on wrapping in idle time.
#include "FailingAllocations.h"
#include "platform/DocumentTextBox.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <functional>
#include <new>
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
        box.Document().SetSelStart(at);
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

// An event Qt hands the box (a key, typing, a resize, a paint) that runs out of memory in the box's
// own work ends in the box's handler: nothing of ours unwinds through Qt's frames.
TEST(DocumentTextBoxMemoryTest, HandlersOutOfMemoryEndWithinTheBox)
{
    DocumentTextBox box;
    box.resize(400, 300);
    box.show();
    // Long lines at both ends: wrapping the rows shown makes blocks that grow with the text.
    std::string longLine;
    while (longLine.size() < (std::size_t{2} << 20))
        longLine += "words that wrap ";
    std::string text = longLine + "\r\n";
    for (int line = 0; line < 100; ++line)
        text += "line " + std::to_string(line) + "\r\n";
    text += longLine;
    std::string another; // a copy made before allocations fail
    const std::vector<std::pair<const char *, std::function<void()>>> events = {
        {"a key",
         [&] {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
             QApplication::sendEvent(&box, &key);
         }},
        {"typing",
         [&] {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, "typed");
             QApplication::sendEvent(&box, &key);
         }},
        {"a resize", [&] { box.resize(box.width() == 400 ? 380 : 400, 300); }},
        {"a paint after a load whose rows could not be wrapped",
         [&] {
             try {
                 box.LoadText(std::move(another));
             } catch (const std::bad_alloc &) {
                 // A refused load is the caller's to report; the paint is what is judged.
             }
             QCoreApplication::processEvents();
         }},
    };
    for (const auto &[name, send] : events) {
        for (long allowed = 0; allowed < 4; ++allowed) {
            SCOPED_TRACE(std::string(name) + ", allocation " + std::to_string(allowed));
            box.LoadText(std::string(text)); // its lines wait for wrapping
            another = text;
            bool escaped = false;
            {
                testing_support::FailingAllocations failing(allowed, 64 * 1024);
                try {
                    send();
                } catch (...) {
                    escaped = true;
                }
                EXPECT_TRUE(failing.Stop() || allowed > 0) << "nothing large was refused";
            }
            EXPECT_FALSE(escaped);
        }
    }
}

} // namespace
