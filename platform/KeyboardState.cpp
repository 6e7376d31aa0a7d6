// Reads the named keyboard indicators of the X keyboard extension, which follow the lock keys
// whichever program has the focus.
#include "platform/KeyboardState.h"

#include <QGuiApplication>

#if QT_CONFIG(xcb)
#include <X11/XKBlib.h>
#endif

namespace platform {

KeyboardState::KeyboardState()
{
#if QT_CONFIG(xcb)
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return;
    m_display = display;
    m_capsLockName = XInternAtom(display, "Caps Lock", False);
    m_numLockName = XInternAtom(display, "Num Lock", False);
#endif
}

LockKeys KeyboardState::Read() const
{
    LockKeys keys;
#if QT_CONFIG(xcb)
    if (!m_display)
        return keys;
    auto *display = static_cast<Display *>(m_display);
    // A server without the keyboard extension, or without that indicator, leaves it unknown.
    const auto indicator = [display](unsigned long name) -> std::optional<bool> {
        Bool on = False;
        if (!XkbGetNamedIndicator(display, name, nullptr, &on, nullptr, nullptr))
            return std::nullopt;
        return on != False;
    };
    keys.capsLock = indicator(m_capsLockName);
    keys.numLock = indicator(m_numLockName);
#endif
    return keys;
}

} // namespace platform
