// The guard every command that grows with the text runs in: a command that runs out of memory
// after moving the selection leaves the document as it was, with its message.
#include "platform/MemoryGuard.h"
#include "ScriptedWindowSystem.h"
#include "core/MemoryEditBuffer.h"

#include <gtest/gtest.h>
#include <new>

namespace {

TEST(MemoryGuardTest, AFailedCommandPutsTheSelectionBackAndSaysWhatFailed)
{
    testing_support::ScriptedWindowSystem system;
    core::MemoryEditBuffer document;
    document.SetText("one two three");
    document.SetSelStart(4);
    document.SetSelLength(3);
    const platform::MemoryGuard guard(
        system,
        nullptr,
        {platform::NotEnoughMemoryText("replace the text"), "Replace All"},
        &document);

    // As Replace All does: select the span to replace, then fail to build its new text.
    EXPECT_FALSE(guard.Run([&] {
        document.SetSelStart(0);
        document.SetSelLength(13);
        throw std::bad_alloc();
    }));
    EXPECT_EQ(document.Text(), "one two three");
    EXPECT_EQ(document.SelStart(), 4u);
    EXPECT_EQ(document.SelLength(), 3u);
    ASSERT_EQ(system.messages.size(), 1u);
    EXPECT_EQ(system.messages[0].text, "There is not enough memory to replace the text.");
    EXPECT_EQ(system.messages[0].title, "Replace All");
    EXPECT_EQ(system.messages[0].style, 48);

    EXPECT_TRUE(guard.Run([&] { document.SetSelText("2"); }));
    EXPECT_EQ(document.Text(), "one 2 three");
    EXPECT_EQ(system.messages.size(), 1u);
}

// Memory so short that the message cannot be shown either: the command still stops there, and
// the guard gives false instead of passing the failure on to end the program.
TEST(MemoryGuardTest, AMessageThatDoesNotFitEndsTheCommandQuietly)
{
    testing_support::ScriptedWindowSystem system;
    system.whileShowingMessage = [] { throw std::bad_alloc(); };
    const platform::MemoryGuard guard(system, nullptr, {"no room", "Paste"});

    bool failed = false;
    EXPECT_NO_THROW(failed = !guard.Run([] { throw std::bad_alloc(); }));
    EXPECT_TRUE(failed);
}

} // namespace
