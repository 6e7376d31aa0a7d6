// The text box of the active document as the engine's commands take it: nullptr when there is
// no document window, so the command does nothing.
#pragma once

namespace core {
class EditBuffer;
}
namespace documents {
class Workspace;
}

namespace shell {

core::EditBuffer *ActiveBuffer(const documents::Workspace &workspace);

} // namespace shell
