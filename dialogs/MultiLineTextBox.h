// The multi-line text box of the tool dialogs: Enter presses the dialog's default button,
// Ctrl+Enter puts a line break into the text, Tab moves on, and every character that enters
// (typed, pasted, dropped or composed) is kept to Windows-1252.
#pragma once

#include <QPlainTextEdit>
#include <string>

namespace dialogs {

class MultiLineTextBox final : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit MultiLineTextBox(QWidget *parent = nullptr);

    // Windows-1252, each line break as CR LF.
    std::string Text() const;
    void SetText(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
};

} // namespace dialogs
