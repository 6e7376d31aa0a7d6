// What every tool dialog shares: a modeless fixed-size window placed in twips, counted by the
// workspace while it exists and deleted when it closes, also by Escape; and controls named and
// placed in twips.
#pragma once

#include <QFrame>
#include <QRect>
#include <QString>
#include <initializer_list>

class QDialog;
struct QMetaObject;
class QLabel;
class QPushButton;
class QWidget;

namespace documents {
class Workspace;
}

namespace dialogs {

struct ToolDialogFrame
{
    QString caption;
    QRect twips;      // inner area, on the screen
    bool closeButton; // false: the title bar carries only the caption; the window only moves
    bool inTaskBar;
};

// A tool dialog's name is the name of its form's class ("frmFind" for dialogs::frmFind): its
// objectName, and the workspace's key for the one open instance.
QString ToolDialogName(const QMetaObject &form);

// Call from the dialog's constructor; the dialog is named after its class.
void SetUpToolDialog(QDialog &dialog,
                     documents::Workspace &workspace,
                     const ToolDialogFrame &frame);

QRect TwipsToPixelRect(QRect twips);

// A control named and placed in twips relative to its parent's inner area.
template<typename Control>
Control *AddControl(QWidget &parent, const char *name, QRect twips)
{
    auto *control = new Control(&parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(TwipsToPixelRect(twips));
    return control;
}

QPushButton *AddButton(QWidget &parent, const char *name, const QString &caption, QRect twips);

QLabel *AddLabel(QWidget &parent, const char *name, const QString &caption, QRect twips);
// A plain horizontal line or rectangle drawn one pixel wide.
QFrame *AddLine(QWidget &parent, const char *name, QRect twips, bool rectangle = false);

// Keyboard focus moves through the widgets in this order.
void SetTabOrder(std::initializer_list<QWidget *> widgets);

// In a dialog without a default button, Enter presses none (Qt would pick the first button).
void SetNoDefaultButton(QDialog &dialog);

} // namespace dialogs
