// Placeholder bodies until the tool dialogs exist.
#include "shell/ToolDialogCommands.h"

namespace shell {

void ShowFind(documents::Workspace &) {}
void ShowReplace(documents::Workspace &) {}
void ShowCount(documents::Workspace &) {}
void ShowCountOcc(documents::Workspace &) {}
void ShowInsChar(documents::Workspace &) {}
void ShowGenerate(documents::Workspace &) {}
void ShowFontsColors(documents::Workspace &) {}
void ShowAbout(documents::Workspace &) {}
void ShowProject(documents::Workspace &) {}

} // namespace shell
