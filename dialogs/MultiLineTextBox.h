// The multi-line text box of the tool dialogs: Enter presses the dialog's default button,
// Ctrl+Enter puts a line break into the text, Tab moves on. It holds every character as it
// entered; ActiveDocumentText turns its text into the document's encoding and line breaks.
#pragma once

#include <QPlainTextEdit>

namespace dialogs {

class MultiLineTextBox final : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit MultiLineTextBox(QWidget *parent = nullptr);

    // Each line break as CR LF.
    QString Text() const;
    void SetText(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace dialogs
