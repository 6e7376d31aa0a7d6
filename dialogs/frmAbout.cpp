// The About box's controls; OK (also Enter) and the close button close it.
#include "dialogs/frmAbout.h"

#include "dialogs/ToolDialogSetup.h"
#include "platform/MainWindowIcon.h"

#include <QLabel>
#include <QPushButton>

namespace dialogs {

namespace {

// Builds the font from scratch, not from the dialog's own, so family, size, weight and slant must
// all be passed in.
QFont MakeFont(const QString &family, qreal points, bool bold, bool italic)
{
    QFont font(family);
    // Sizes here can be fractions of a point, such as 9.75; setPointSize takes a whole number and
    // would lose the .75.
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

} // namespace

frmAbout::frmAbout(documents::Workspace &workspace)
{
    SetUpToolDialog(*this, workspace, {"About...", {1650, 2130, 4575, 2550}, true, false});

    auto *image = AddControl<QLabel>(*this, "Image1", {120, 120, 480, 480});
    // The icon is asked for at the size the label has by now, so the label must be placed first.
    image->setPixmap(platform::MainWindowIcon().pixmap(image->size()));
    // QIcon may hand back a pixmap smaller than asked for; centring keeps it in the middle of the
    // square.
    image->setAlignment(Qt::AlignCenter);

    QLabel *name = AddLabel(*this, "lblTavelin", "Tavelin", {720, 120, 2175, 495});
    name->setFont(MakeFont("Verdana", 18, true, false));
    // palette() gives a copy, so the dark red shows only once setPalette hands it back.
    QPalette darkRed = name->palette();
    darkRed.setColor(QPalette::WindowText, QColor(128, 0, 0));
    name->setPalette(darkRed);

    QPushButton *ok = AddButton(*this, "cmdOK", "OK", {3120, 120, 1215, 375});
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::close);

    AddLine(*this, "Line1", {120, 600, 2880, 15});
    AddLabel(*this, "Label1", "(version 1.0)", {1560, 720, 1455, 255})
        ->setFont(MakeFont("Verdana", 9.75, false, true));
    AddLine(*this, "Shape1", {120, 1080, 4215, 975}, true);
    AddLabel(*this, "Label3", "By the Tavelin developers", {960, 1200, 2415, 255});
    AddLabel(*this, "Label4", "No e-mail address is given", {960, 1440, 2415, 255});
    AddLabel(*this, "Label5", "No web site", {960, 1680, 2415, 255});
    AddLabel(*this, "Label2", "Free to use and to share", {120, 2160, 4335, 255})
        ->setFont(MakeFont("Courier New", 9.75, true, true));
    // With the focus on OK, the space bar closes the box too.
    ok->setFocus();
}

} // namespace dialogs
