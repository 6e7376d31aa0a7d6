// Change Colors/Fonts: sets the font, text colour and background colour of the active document
// window's text box, one window at a time.
#pragma once

#include "core/DisplayAttributes.h"
#include "core/TextLook.h"

#include <QDialog>

namespace documents {
class Workspace;
} // namespace documents

namespace dialogs {

class frmFontsColors final : public QDialog
{
    Q_OBJECT
public:
    explicit frmFontsColors(documents::Workspace &workspace);

private:
    void ChangeFont();
    // Both colour buttons share one colour dialog; apply says which colour it sets.
    void ChangeColor(void (core::TextLook::*apply)(core::Color));
    // The look of the window a button acts on; reports "No files open." when there is none to
    // act on.
    core::TextLook *TargetLook();
    void TakeFocusBack();

    documents::Workspace &m_workspace;
    // What the colour dialog starts from; a choice replaces it, a cancel keeps it.
    core::Color m_color = core::Color::Rgb(0, 0, 0);
};

} // namespace dialogs
