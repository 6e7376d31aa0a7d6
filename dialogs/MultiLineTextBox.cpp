// The tool dialogs' multi-line text box.
#include "dialogs/MultiLineTextBox.h"

#include "dialogs/Windows1252Input.h"
#include "platform/QtText.h"
#include "platform/ReplacedInput.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

namespace dialogs {

MultiLineTextBox::MultiLineTextBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(WidgetWidth);
}

std::string MultiLineTextBox::Text() const
{
    // Block by block rather than toPlainText(), which turns a no-break space into a space.
    QString text;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block != document()->begin())
            text += QStringLiteral("\r\n");
        text += block.text();
    }
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return platform::ToWindows1252(text);
}

void MultiLineTextBox::SetText(const QString &text)
{
    setPlainText(KeepWindows1252(text));
}

void MultiLineTextBox::keyPressEvent(QKeyEvent *event)
{
    const bool isEnter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isEnter && event->modifiers().testFlag(Qt::ControlModifier)) {
        insertPlainText(QStringLiteral("\n"));
        return;
    }
    if (isEnter) {
        event->ignore(); // the dialog presses its default button
        return;
    }
    const QString kept = KeepWindows1252(event->text());
    if (kept == event->text()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent replaced = platform::WithText(*event, kept);
    QPlainTextEdit::keyPressEvent(&replaced);
    event->setAccepted(replaced.isAccepted());
}

void MultiLineTextBox::inputMethodEvent(QInputMethodEvent *event)
{
    const QString kept = KeepWindows1252(event->commitString());
    if (kept == event->commitString()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    const auto replaced = platform::WithCommitString(*event, kept);
    QPlainTextEdit::inputMethodEvent(replaced.get());
}

void MultiLineTextBox::insertFromMimeData(const QMimeData *source)
{
    if (source->hasText())
        insertPlainText(KeepWindows1252(source->text()));
}

} // namespace dialogs
