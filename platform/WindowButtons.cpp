// On X11 window managers take a title bar's buttons from the window's Motif hints, some from the
// functions, some from the decorations. For a title bar without buttons Qt 6.4 lists only the
// functions (move and resize) and leaves the decorations out, which reads as every decoration,
// menu and buttons included; so both are written here. (openbox draws its buttons whatever the
// hints say.)
#include "platform/WindowButtons.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

// Xlib's macros (None, Bool, Status) would clash with Qt's names, so it comes after Qt.
#if QT_CONFIG(xcb)
#include <X11/Xlib.h>
#endif

namespace platform {

#if QT_CONFIG(xcb)
namespace {
// _MOTIF_WM_HINTS as Motif defined it and window managers still read it: five 32-bit fields
// (which of the next two count, functions, decorations, input mode, status). Only the values
// used here; a functions field without its "all" bit lists what is allowed.
constexpr long HintsFunctions = 1L << 0;
constexpr long HintsDecorations = 1L << 1;
constexpr long FunctionMove = 1L << 2;
constexpr long DecorationBorder = 1L << 1;
constexpr long DecorationTitle = 1L << 3;
constexpr int MotifHintFields = 5;
} // namespace
#endif

void RemoveWindowButtons(QWidget &window)
{
#if QT_CONFIG(xcb)
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    // The widget's own id goes stale when Qt recreates the native window behind it.
    const QWindow *handle = window.isWindow() ? window.windowHandle() : nullptr;
    const WId id = handle && handle->handle() ? handle->winId() : 0;
    if (!display || !id)
        return;
    const Atom hints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    // Xlib takes a 32-bit property as longs.
    const long values[MotifHintFields] = {
        HintsFunctions | HintsDecorations, FunctionMove, DecorationBorder | DecorationTitle, 0, 0};
    XChangeProperty(display,
                    id,
                    hints,
                    hints,
                    32,
                    PropModeReplace,
                    reinterpret_cast<const unsigned char *>(values),
                    MotifHintFields);
    // Xlib holds requests in a buffer of its own; these must reach the server before Qt maps the
    // window.
    XFlush(display);
#else
    Q_UNUSED(window);
#endif
}

} // namespace platform
