// The Caps Lock and Num Lock states, as the window system's keyboard indicators show them.
#pragma once

#include <optional>

namespace platform {

// Empty where the window system does not tell: a guess would show a lock as off while it is on.
struct LockKeys
{
    std::optional<bool> capsLock;
    std::optional<bool> numLock;
};

class KeyboardState final
{
public:
    // Finds the X11 display of the running application. Without one (Wayland, whose clients
    // learn the locks only while they have the keyboard focus, or the offscreen platform)
    // every lock reads as unknown.
    KeyboardState();

    LockKeys Read() const;

private:
    void *m_display = nullptr; // the X11 Display, kept opaque so X11's macros stay out
    unsigned long m_capsLockName = 0;
    unsigned long m_numLockName = 0;
};

} // namespace platform
