// The styles of the message boxes the program shows, by the numbers the window system's message
// box takes. The engine's notices carry one, so they live on the lowest floor.
#pragma once

namespace core {

enum MessageStyle : int {
    ExclamationOk = 48,
    InformationOk = 64,
    ExclamationYesNoCancel = 51, // Yes is the default button
    ExclamationYesNo = 52,       // Yes is the default button; Escape answers No
};

} // namespace core
