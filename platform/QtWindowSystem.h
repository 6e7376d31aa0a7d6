// The window system the program runs on: Qt's message boxes, dialogs, clipboard and processes.
#pragma once

#include "core/StandardRandomSource.h"
#include "platform/WindowSystem.h"

namespace platform {

// Answers each request of the WindowSystem interface with Qt calls. The file, colour and font
// dialogs block until the user is done, and a cancelled one gives an empty string or nullopt. Only
// the random source is kept between calls.
class QtWindowSystem final : public WindowSystem
{
public:
    int MessageBox(QWidget *parent, const QString &text, const QString &title, int style) override;
    QString ShowOpen(QWidget *parent, const QString &filter) override;
    QString ShowSave(QWidget *parent, const QString &filter) override;
    std::optional<core::Color> ShowColor(QWidget *parent, core::Color initial) override;
    // Family and size left alone in the dialog come back from initial: 9.75 shown as 10 stays
    // 9.75.
    std::optional<core::FontRecord> ShowFont(QWidget *parent,
                                             const core::FontRecord &initial) override;
    void SetClipboardText(const QString &text) override;
    QString ClipboardText() override;
    // error may be null, and is written only when false is returned.
    bool
    StartProgram(const QString &program, const QStringList &arguments, QString *error) override;
    QString FindProgram(const QString &name) override;
    QString EditorProgram() override;
    QStringList SystemFilePaths() override;
    core::ClockReading Now() override;
    core::RandomSource &Random() override { return m_random; }
    void SetTopmost(QWidget *window) override;

private:
    core::StandardRandomSource m_random;
};

} // namespace platform
