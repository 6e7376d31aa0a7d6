// The Edit menu: the active document's selection and the system clipboard.
#pragma once

class QWidget;

namespace core {
class EditBuffer;
}
namespace platform {
class WindowSystem;
}

namespace shell {

// Removes the selection only once the clipboard holds it; when the clipboard did not take the
// text, a message says so and the document stays as it was. Each of Cut, Copy and Paste that
// runs out of memory says so and leaves the document as it was.
void Cut(core::EditBuffer &buffer, platform::WindowSystem &system, QWidget *parent);
void Copy(core::EditBuffer &buffer, platform::WindowSystem &system, QWidget *parent);
// Replaces the selection by the clipboard's text ("" when it holds none).
void Paste(core::EditBuffer &buffer, platform::WindowSystem &system, QWidget *parent);
void Delete(core::EditBuffer &buffer);
void SelectAll(core::EditBuffer &buffer);

} // namespace shell
