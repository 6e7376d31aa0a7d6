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
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QStringListModel>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <utility>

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
        return style == ExclamationYesNoCancel ? ResultCancel
               : style == ExclamationYesNo     ? ResultNo
                                               : ResultOk;
    }
}

// The file dialogs, with the filter's first entry chosen. Both take any name: the open dialog
// one of a file that does not exist yet, the save dialog asking before it replaces a file.
QString AskForFile(QWidget *parent, const QString &filter, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = QtNameFilters(filter);
    dialog.setNameFilters(filters);
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.front());
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

// Underline and strikeout have no place in a font record: their group is hidden. The sample
// shared the group's rows and would shrink to nothing without it, so it keeps that height.
void HideEffects(QFontDialog &dialog)
{
    QGroupBox *sample = nullptr;
    int effectsHeight = 0;
    for (QGroupBox *group : dialog.findChildren<QGroupBox *>()) {
        if (!group->findChildren<QCheckBox *>().isEmpty()) {
            effectsHeight = group->sizeHint().height();
            group->hide();
        } else if (!group->findChildren<QLineEdit *>().isEmpty()) {
            sample = group;
        }
    }
    if (sample)
        sample->setMinimumHeight(std::max(sample->minimumHeight(), effectsHeight));
}

// The face of family closest to font's weight and slant: the dialog's own choice when a new
// family lacks the style's name ("Regular" against "Book") is the family's first face, which
// may be oblique. Empty when the family has no face of that slant.
QString MatchingStyle(const QString &family, const QFont &font)
{
    QString best;
    int bestDistance = 0;
    for (const QString &style : QFontDatabase::styles(family)) {
        // QFontDatabase::italic says false of an oblique face.
        const QFont face = QFontDatabase::font(family, style, font.pointSize());
        if (face.italic() != font.italic())
            continue;
        const int distance = std::abs(face.weight() - font.weight());
        if (best.isEmpty() || distance < bestDistance) {
            best = style;
            bestDistance = distance;
        }
    }
    return best;
}

// The dialog's list of the faces of family, as the user picks from it.
QListView *StyleList(QFontDialog &dialog, const QString &family)
{
    const QStringList styles = QFontDatabase::styles(family);
    for (QListView *list : dialog.findChildren<QListView *>()) {
        const auto *model = qobject_cast<const QStringListModel *>(list->model());
        if (model && model->stringList() == styles)
            return list;
    }
    return nullptr;
}

// Picks the face of family nearest to font in the dialog's style list, as the user would.
void PickMatchingStyle(QFontDialog &dialog, const QString &family, const QFont &font)
{
    const QString style = MatchingStyle(family, font);
    QListView *list = StyleList(dialog, family);
    if (style.isEmpty() || list == nullptr || dialog.currentFont().family() != family)
        return;
    const auto row = static_cast<int>(QFontDatabase::styles(family).indexOf(style));
    list->setCurrentIndex(list->model()->index(row, 0));
}

// Choosing another family keeps the weight and slant that were chosen before it. The pick waits
// until the dialog has filled its lists for the new family, which would undo it from inside.
void KeepStyleAcrossFamilies(QFontDialog &dialog)
{
    auto previous = std::make_shared<QFont>(dialog.currentFont());
    const auto changed = [&dialog, previous](const QFont &font) {
        const QFont before = std::exchange(*previous, font);
        if (font.family() == before.family()
            || (font.italic() == before.italic() && font.weight() == before.weight()))
            return;
        QMetaObject::invokeMethod(
            &dialog,
            [&dialog, family = font.family(), before] {
                PickMatchingStyle(dialog, family, before);
            },
            Qt::QueuedConnection);
    };
    QObject::connect(&dialog, &QFontDialog::currentFontChanged, &dialog, changed);
}

// The dialog lists only installed families and whole sizes: "Courier New" 9.75 shows as the
// family that stands in for it, at 10. What the user leaves as it was stays as the record had
// it, so OK on the untouched dialog changes nothing.
core::FontRecord
ChosenFont(const QFont &chosen, const QFont &shown, const core::FontRecord &initial)
{
    core::FontRecord record = initial;
    if (chosen.family() != shown.family())
        record.Name = chosen.family().toStdString();
    if (chosen.pointSizeF() != shown.pointSizeF())
        record.Size = static_cast<float>(chosen.pointSizeF());
    record.Bold = chosen.bold();
    record.Italic = chosen.italic();
    return record;
}

// A name without a folder is looked for as the shell would, on PATH.
bool ProgramExists(const QString &program)
{
    if (!program.contains(QLatin1Char('/')))
        return !QStandardPaths::findExecutable(program).isEmpty();
    return QFileInfo::exists(program);
}

// Qt names the call that failed: "execv: Permission denied".
QString WithoutCallName(const QString &reason)
{
    const qsizetype colon = reason.indexOf(QStringLiteral(": "));
    return colon < 0 ? reason : reason.mid(colon + 2);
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
    } else if (style == ExclamationYesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    box.exec();
    return ResultOf(box.standardButton(box.clickedButton()), style);
}

QString QtWindowSystem::ShowOpen(QWidget *parent, const QString &filter)
{
    return AskForFile(parent, filter, QFileDialog::AcceptOpen);
}

QString QtWindowSystem::ShowSave(QWidget *parent, const QString &filter)
{
    return AskForFile(parent, filter, QFileDialog::AcceptSave);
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
    QFont start = QtFont(initial);
    start.setFamily(QFontInfo(start).family());
    QFontDialog dialog(start, parent);
    HideEffects(dialog);
    KeepStyleAcrossFamilies(dialog);
    const QFont shown = dialog.currentFont();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return ChosenFont(dialog.selectedFont(), shown, initial);
}

void QtWindowSystem::SetClipboardText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString QtWindowSystem::ClipboardText()
{
    return QGuiApplication::clipboard()->text();
}

bool QtWindowSystem::StartProgram(const QString &program,
                                  const QStringList &arguments,
                                  QString *error)
{
    QString reason;
    if (!ProgramExists(program)) {
        reason = QStringLiteral("it was not found");
    } else {
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        if (process.startDetached())
            return true;
        reason = WithoutCallName(process.errorString());
    }
    if (error)
        *error = reason;
    return false;
}

QString QtWindowSystem::FindProgram(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

QString QtWindowSystem::EditorProgram()
{
    // Qt reads /proc/self/exe: the file that runs, wherever it was started from.
    return QCoreApplication::applicationFilePath();
}

// The startup script, the file systems, the environment and the host names.
QStringList QtWindowSystem::SystemFilePaths()
{
    return {QStringLiteral("/etc/profile"),
            QStringLiteral("/etc/fstab"),
            QStringLiteral("/etc/environment"),
            QStringLiteral("/etc/hosts")};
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
