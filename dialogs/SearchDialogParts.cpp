// The Find and Replace dialogs' shared controls and notices.
#include "dialogs/SearchDialogParts.h"

#include "dialogs/ToolDialogSetup.h"
#include "platform/QtText.h"
#include "platform/WindowSystem.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace dialogs {

namespace {

QRadioButton *AddOption(QWidget &frame, const char *name, const QString &caption, QRect twips)
{
    auto *option = AddControl<QRadioButton>(frame, name, twips);
    option->setText(caption);
    return option;
}

} // namespace

CaseOptions AddCaseFrame(QWidget &parent, QRect frame, QRect optTrue, QRect optFalse)
{
    auto *box = AddControl<QGroupBox>(parent, "fraCaseSense", frame);
    box->setTitle("Case Sensitive:");
    // Both buttons are children of the box, and Qt makes radio buttons with one parent exclusive:
    // checking one clears the other, apart from radio buttons elsewhere in the dialog.
    CaseOptions options{AddOption(*box, "optTrue", "True", optTrue),
                        AddOption(*box, "optFalse", "False", optFalse)};
    options.optTrue->setChecked(true);
    return options;
}

std::int32_t ReadPosition(const QLabel &label)
{
    bool ok = false;
    // toInt gives 0 on failure, so ok tells a failed parse from a real zero: "12" gives 12, "0"
    // stays 0, "abc" or a number too large for int gives 1.
    const int position = label.text().toInt(&ok);
    return ok ? position : 1;
}

void WriteNumber(QLabel &label, std::int32_t number)
{
    // Plain decimal without group separators, which ReadPosition can parse back.
    label.setText(QString::number(number));
}

void ShowNotice(platform::WindowSystem &system,
                QWidget *parent,
                const std::optional<core::SearchNotice> &notice)
{
    // An empty notice shows nothing, so callers need no check.
    if (notice)
        system.MessageBox(parent,
                          platform::ToQString(notice->text),
                          platform::ToQString(notice->title),
                          notice->style);
}

} // namespace dialogs
