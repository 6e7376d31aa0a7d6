// What enters a dialog's text box is kept to the Windows-1252 code page, so the text a button
// hands to a document is exactly the text the user sees.
#pragma once

#include <QString>
#include <QValidator>

namespace dialogs {

// Every character without a Windows-1252 byte becomes "?", one per character (a surrogate pair
// counts as one).
QString KeepWindows1252(const QString &text);

// For one-line boxes: typed, pasted, dropped and assigned text all pass through validate().
class Windows1252Validator final : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

} // namespace dialogs
