// The Caps Lock and Num Lock states, as the window system's keyboard indicators show them.
#pragma once

namespace platform {

struct LockKeys
{
    bool capsLock = false;
    bool numLock = false;
};

class KeyboardState final
{
public:
    // Finds the X11 display of the running application; without one (another window system,
    // the offscreen platform) every lock reads as off.
    KeyboardState();

    LockKeys Read() const;

private:
    void *m_display = nullptr; // the X11 Display, kept opaque so X11's macros stay out
    unsigned long m_capsLockName = 0;
    unsigned long m_numLockName = 0;
};

} // namespace platform
