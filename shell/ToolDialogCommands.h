// The menu commands that open a tool dialog: each creates the dialog when it is not open (at most
// one instance, counted by the workspace while it exists) or shows the open one again unchanged.
#pragma once

namespace documents {
class Workspace;
}

namespace shell {

void ShowFind(documents::Workspace &workspace);    // then topmost
void ShowReplace(documents::Workspace &workspace); // then topmost
void ShowCount(documents::Workspace &workspace);
void ShowCountOcc(documents::Workspace &workspace);
void ShowInsChar(documents::Workspace &workspace);  // then focused
void ShowGenerate(documents::Workspace &workspace); // then focused
void ShowFontsColors(documents::Workspace &workspace);
void ShowAbout(documents::Workspace &workspace);
void ShowProject(documents::Workspace &workspace);

} // namespace shell
