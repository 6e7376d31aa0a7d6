// Running out of memory ends a command, never the program: the command stops as a whole, a
// message says what could not be done, and the document stays as it was.
#pragma once

#include <QString>
#include <cstddef>
#include <new>
#include <utility>

class QWidget;

namespace core {
class EditBuffer;
}

namespace platform {

class WindowSystem;

// The reason in a message that names a file: "Could not open "a.txt": there is not enough memory".
inline constexpr char NotEnoughMemoryReason[] = "there is not enough memory";

// "There is not enough memory to " + action + ".", for an action such as "paste the text".
QString NotEnoughMemoryText(const QString &action);

// What a command shows, with style 48, when it runs out of memory.
struct MemoryMessage
{
    QString text;
    QString title;
};

// The program's one message for work that ran out of memory where no command's guard stands,
// shown after the event that failed (GuardedApplication). Never throws.
void ReportOutOfMemoryLater() noexcept;

// For the body of a handler Qt calls (a paint, a key, the mouse, a drop, a timer, an assistive
// tool's question): running out of memory ends the handler there, before the exception could
// cross Qt's own frames, which do not let one through; the program's message follows. False
// when it failed.
template<typename Handler>
bool CatchOutOfMemory(Handler &&handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const std::bad_alloc &) {
        ReportOutOfMemoryLater();
        return false;
    }
}

class MemoryGuard final
{
public:
    // document, when given, is the one the command changes: its selection is put back when the
    // command fails.
    MemoryGuard(WindowSystem &system,
                QWidget *parent,
                MemoryMessage message,
                core::EditBuffer *document = nullptr);

    // Runs command as one piece. When it runs out of memory (std::bad_alloc), it stops there,
    // the selection is put back, the message is shown and false given. The command keeps its
    // part of the bargain: it builds everything that grows with the text before it changes
    // anything, and then changes the text by one assignment, which is all or nothing.
    template<typename Command>
    bool Run(Command &&command) const
    {
        const Selection selection = SelectionBefore();
        try {
            std::forward<Command>(command)();
            return true;
        } catch (const std::bad_alloc &) {
            Recover(selection);
            return false;
        }
    }

private:
    struct Selection
    {
        std::size_t start = 0;
        std::size_t length = 0;
    };
    Selection SelectionBefore() const;
    void Recover(const Selection &selection) const;

    WindowSystem &m_system;
    QWidget *m_parent;
    MemoryMessage m_message;
    core::EditBuffer *m_document;
};

} // namespace platform
