// What a command asks of the box that shows a document once it has acted on it: the focus, so
// that the user types on where it left the caret.
#pragma once

namespace core {

class Focusable
{
public:
    virtual ~Focusable() = default;

    // Brings the box's window forward and gives the box the keyboard focus.
    virtual void SetFocus() = 0;
};

} // namespace core
