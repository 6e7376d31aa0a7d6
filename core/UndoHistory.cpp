// The list of steps, with the redo steps after the done ones.
#include "core/UndoHistory.h"

#include <cstddef>

namespace core {

void UndoHistory::Reserve()
{
    if (m_done == m_steps.size() && m_steps.size() == m_steps.capacity())
        m_steps.reserve(2 * m_steps.size() + 16);
}

void UndoHistory::Push(UndoStep &&step) noexcept
{
    m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(m_done), m_steps.end());
    m_steps.push_back(std::move(step));
    ++m_done;
}

void UndoHistory::Clear() noexcept
{
    m_steps.clear();
    m_done = 0;
    m_typingOpen = false;
}

} // namespace core
