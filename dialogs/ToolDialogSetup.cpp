// Setting up the tool dialogs' windows and controls.
#include "dialogs/ToolDialogSetup.h"

#include "documents/Workspace.h"
#include "platform/DialogFont.h"
#include "platform/Twips.h"
#include "platform/WindowButtons.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace dialogs {

namespace {

// Escape closes the dialog as its Cancel (or OK, or Done) button and its close box do: QDialog's
// own Escape would only reject it, which hides it without closing it, so it would stay counted.
class CloseOnEscape final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
            && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
            static_cast<QWidget *>(watched)->close();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// The flags alone leave a window manager drawing every button (see WindowButtons.h). Written
// before the window is mapped, for the window manager's first look, and again once it is shown:
// a change of flags while it is shown makes Qt recreate the native window behind it.
class NoWindowButtons final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *dialog = static_cast<QWidget *>(watched);
            platform::RemoveWindowButtons(*dialog);
            QMetaObject::invokeMethod(
                dialog, [dialog] { platform::RemoveWindowButtons(*dialog); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }
};

Qt::WindowFlags FlagsOf(const ToolDialogFrame &frame)
{
    // A window with a parent is transient for it, which keeps it out of the task bar.
    Qt::WindowFlags flags = frame.inTaskBar ? Qt::Window : Qt::Dialog;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (frame.closeButton)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    return flags;
}

} // namespace

QString ToolDialogName(const QMetaObject &form)
{
    return QString::fromLatin1(form.className()).section("::", -1);
}

void SetUpToolDialog(QDialog &dialog, documents::Workspace &workspace, const ToolDialogFrame &frame)
{
    dialog.setParent(frame.inTaskBar ? nullptr : &workspace.MainWindow(), FlagsOf(frame));
    // Called from the form's constructor, so the meta-object is already the form's own.
    dialog.setObjectName(ToolDialogName(*dialog.metaObject()));
    dialog.setWindowTitle(frame.caption);
    dialog.setAttribute(Qt::WA_DeleteOnClose);
    dialog.setFont(platform::DialogFont());
    dialog.setModal(false);
    const QRect pixels = TwipsToPixelRect(frame.twips);
    dialog.setGeometry(pixels);
    dialog.setFixedSize(pixels.size());
    dialog.installEventFilter(new CloseOnEscape(&dialog));
    if (!frame.closeButton)
        dialog.installEventFilter(new NoWindowButtons(&dialog));
    workspace.AddToolDialog(&dialog);
}

QRect TwipsToPixelRect(QRect twips)
{
    return platform::TwipsToPixels(twips);
}

QPushButton *AddButton(QWidget &parent, const char *name, const QString &caption, QRect twips)
{
    auto *button = AddControl<QPushButton>(parent, name, twips);
    button->setText(caption);
    return button;
}

QLabel *AddLabel(QWidget &parent, const char *name, const QString &caption, QRect twips)
{
    auto *label = AddControl<QLabel>(parent, name, twips);
    label->setText(caption);
    return label;
}

QFrame *AddLine(QWidget &parent, const char *name, QRect twips, bool rectangle)
{
    auto *line = AddControl<QFrame>(parent, name, twips);
    line->setFrameShape(rectangle ? QFrame::Box : QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

void SetTabOrder(std::initializer_list<QWidget *> widgets)
{
    QWidget *previous = nullptr;
    for (QWidget *widget : widgets) {
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

void SetNoDefaultButton(QDialog &dialog)
{
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        button->setAutoDefault(false);
}

} // namespace dialogs
