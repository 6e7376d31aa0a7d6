// The prompt that guards the closing of a changed document window.
#pragma once

namespace documents {

class frmChild;

// A changed window is activated and raised, and restored if minimised, before the question.
// True when the window may close: it is unchanged, the answer was No, or Yes and the save
// succeeded. Cancel, a cancelled save dialog and a failed save (its error already shown) keep
// the window open with its text, caption and changed mark.
bool ConfirmClose(frmChild &window);

} // namespace documents
