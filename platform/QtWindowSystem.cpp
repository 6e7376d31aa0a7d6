// Qt's own dialogs stand in for the platform's common dialogs; the save dialog keeps Qt's
// question before an existing file is replaced.
#include "platform/QtWindowSystem.h"

#include "platform/FileFilter.h"
#include "platform/FontAdvances.h"
#include "platform/SystemColors.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QDateTime>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QMessageBox>
#include <QProcess>
#include <chrono>

namespace platform {

namespace {

// A box closed without a button (its close box) gives what Escape gives.
int ResultOf(QMessageBox::StandardButton button, int style)
{
    switch (button) {
    case QMessageBox::Yes:
        return ResultYes;
    case QMessageBox::No:
        return ResultNo;
    case QMessageBox::Cancel:
        return ResultCancel;
    case QMessageBox::Ok:
        return ResultOk;
    default:
        return style == ExclamationYesNoCancel ? ResultCancel : ResultOk;
    }
}

// The file dialogs, with the filter's first entry chosen.
template<typename Dialog>
QString AskForFile(Dialog dialog, QWidget *parent, const QString &filter)
{
    const QStringList filters = QtNameFilters(filter);
    QString selected = filters.value(0);
    return dialog(
        parent, QString(), QString(), filters.join(";;"), &selected, QFileDialog::Options());
}

// Underline and strikeout have no place in a font record: their group is hidden.
void HideEffects(QFontDialog &dialog)
{
    for (QGroupBox *group : dialog.findChildren<QGroupBox *>()) {
        if (!group->findChildren<QCheckBox *>().isEmpty())
            group->hide();
    }
}

} // namespace

int QtWindowSystem::MessageBox(QWidget *parent,
                               const QString &text,
                               const QString &title,
                               int style)
{
    QMessageBox box(style == InformationOk ? QMessageBox::Information : QMessageBox::Warning,
                    title,
                    text,
                    QMessageBox::NoButton,
                    parent);
    if (style == ExclamationYesNoCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    box.exec();
    return ResultOf(box.standardButton(box.clickedButton()), style);
}

QString QtWindowSystem::ShowOpen(QWidget *parent, const QString &filter)
{
    return AskForFile(&QFileDialog::getOpenFileName, parent, filter);
}

QString QtWindowSystem::ShowSave(QWidget *parent, const QString &filter)
{
    return AskForFile(&QFileDialog::getSaveFileName, parent, filter);
}

std::optional<core::Color> QtWindowSystem::ShowColor(QWidget *parent, core::Color initial)
{
    const QColor chosen
        = QColorDialog::getColor(ToQColor(initial, QApplication::palette()), parent);
    if (!chosen.isValid())
        return std::nullopt;
    return core::Color::Rgb(chosen.red(), chosen.green(), chosen.blue());
}

std::optional<core::FontRecord> QtWindowSystem::ShowFont(QWidget *parent,
                                                         const core::FontRecord &initial)
{
    QFontDialog dialog(QtFont(initial), parent);
    HideEffects(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QFont font = dialog.selectedFont();
    core::FontRecord record;
    record.Name = font.family().toStdString();
    record.Bold = font.bold();
    record.Italic = font.italic();
    record.Size = static_cast<float>(font.pointSizeF());
    return record;
}

void QtWindowSystem::SetClipboardText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString QtWindowSystem::ClipboardText()
{
    return QGuiApplication::clipboard()->text();
}

bool QtWindowSystem::StartProgram(const QString &commandLine, QString *error)
{
    QProcess process;
    process.setProgram(commandLine);
    if (process.startDetached())
        return true;
    if (error)
        *error = process.errorString();
    return false;
}

QString QtWindowSystem::WindowsDirectory()
{
#ifdef Q_OS_WIN
    return qEnvironmentVariable("SystemRoot");
#else
    return QString();
#endif
}

core::ClockReading QtWindowSystem::Now()
{
    const auto now = std::chrono::system_clock::now();
    const auto sinceEpoch = now.time_since_epoch();
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count());
    return core::ClockReading{
        local.toString("MM-dd-yyyy").toStdString(),
        local.toString("HH:mm:ss").toStdString(),
        static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count()),
    };
}

void QtWindowSystem::SetTopmost(QWidget *window)
{
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        return;
    // Changing a window's flags hides it and may let the window manager place it anew.
    const bool visible = window->isVisible();
    const QPoint position = window->pos();
    const QSize size = window->size();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    window->move(position);
    window->resize(size);
    if (visible)
        window->show();
}

} // namespace platform
