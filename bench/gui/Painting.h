// Waiting for what the user would see: the next paint of a widget.
#pragma once

class QWidget;

namespace bench {

// Runs the event loop until widget has been painted once more; false after a minute without.
bool WaitUntilPainted(QWidget &widget);

// The process's resident memory, in megabytes (10^6 bytes).
double ResidentMegabytes();

} // namespace bench
