// Everything the program asks of the window system and the operating system. main hands the Qt
// implementation down by constructor; tests hand in a scripted one, so no test blocks on a dialog.
#pragma once

#include "core/ClockReading.h"
#include "core/DisplayAttributes.h"
#include "core/MessageStyle.h"
#include "core/RandomSource.h"

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace platform {

// Message box styles (named here too, where every message box is asked for) and results, with
// the values callers compare against.
using core::ExclamationOk;
using core::ExclamationYesNo;
using core::ExclamationYesNoCancel;
using core::InformationOk;
using core::MessageStyle;
enum MessageResult : int { ResultOk = 1, ResultCancel = 2, ResultYes = 6, ResultNo = 7 };

class WindowSystem
{
public:
    virtual ~WindowSystem() = default;

    // Blocks until answered; gives one of MessageResult.
    virtual int MessageBox(QWidget *parent, const QString &text, const QString &title, int style)
        = 0;

    // The file dialogs take a filter in the form "Text Files (*.txt)|*.txt|All Files (*.*)|*.*|",
    // the first entry preselected. "" means cancelled.
    // Takes the name of a file that does not exist as well.
    virtual QString ShowOpen(QWidget *parent, const QString &filter) = 0;
    // Asks before an existing file is replaced.
    virtual QString ShowSave(QWidget *parent, const QString &filter) = 0;
    // nullopt means cancelled. The font dialog starts at initial as the screen shows it, and
    // gives initial back when nothing was changed.
    virtual std::optional<core::Color> ShowColor(QWidget *parent, core::Color initial) = 0;
    virtual std::optional<core::FontRecord> ShowFont(QWidget *parent,
                                                     const core::FontRecord &initial)
        = 0;

    virtual void SetClipboardText(const QString &text) = 0;
    // "" when the clipboard holds no text.
    virtual QString ClipboardText() = 0;

    // Starts one program with its arguments, each passed as it stands: no shell reads them. A
    // program named without a folder is looked for on PATH. Gives false with a reason when it
    // could not start, in words for the user: "it was not found", "Permission denied".
    virtual bool StartProgram(const QString &program, const QStringList &arguments, QString *error)
        = 0;
    // The full path of the program PATH finds under this name; "" when there is none.
    virtual QString FindProgram(const QString &name) = 0;
    // The file this editor runs from, so that another editor of its own can be started.
    virtual QString EditorProgram() = 0;

    // The system's own hand-edited configuration files, in the order Open System Files opens
    // them.
    virtual QStringList SystemFilePaths() = 0;

    virtual core::ClockReading Now() = 0;
    virtual core::RandomSource &Random() = 0;

    // Keeps a top-level window above all others, position and size unchanged.
    virtual void SetTopmost(QWidget *window) = 0;
};

} // namespace platform
