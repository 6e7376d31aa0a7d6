// A window system for tests: records every message box and dialog request and answers from
// queues, so no test ever blocks on a modal dialog. The clipboard is the real one.
#pragma once

#include "platform/WindowSystem.h"

#include <QString>
#include <QWidget>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace testing_support {

struct RecordedMessage
{
    QString text;
    QString title;
    int style = 0;
};

// Draws values from a queue; when the queue is empty it repeats the last value (0 at first).
class ScriptedRandom final : public core::RandomSource
{
public:
    void Reseed(std::uint64_t seed) override { seeds.push_back(seed); }
    double Next() override;

    std::deque<double> values;
    std::vector<std::uint64_t> seeds;

private:
    double m_last = 0.0;
};

class ScriptedWindowSystem final : public platform::WindowSystem
{
public:
    int MessageBox(QWidget *parent, const QString &text, const QString &title, int style) override;
    QString ShowOpen(QWidget *parent, const QString &filter) override;
    QString ShowSave(QWidget *parent, const QString &filter) override;
    std::optional<core::Color> ShowColor(QWidget *parent, core::Color initial) override;
    std::optional<core::FontRecord> ShowFont(QWidget *parent,
                                             const core::FontRecord &initial) override;
    void SetClipboardText(const QString &text) override;
    QString ClipboardText() override;
    bool
    StartProgram(const QString &program, const QStringList &arguments, QString *error) override;
    QString FindProgram(const QString &name) override;
    QString EditorProgram() override { return editorProgram; }
    QStringList SystemFilePaths() override { return systemFilePaths; }
    core::ClockReading Now() override { return clock; }
    core::RandomSource &Random() override { return random; }
    void SetTopmost(QWidget *window) override
    {
        topmost.push_back(window);
        topmostWhileVisible.push_back(window->isVisible());
    }

    // Every message box shown, in order. Answers come from messageAnswers; when it is empty a
    // Yes/No/Cancel box is answered Cancel, a Yes/No box No and any other box OK.
    std::vector<RecordedMessage> messages;
    std::deque<int> messageAnswers;
    // Runs as each message box is shown, before it is answered: what the user sees at that moment.
    std::function<void()> whileShowingMessage;

    // File dialogs: each call takes the next answer; an empty queue answers "" (cancelled).
    std::deque<QString> openAnswers;
    std::deque<QString> saveAnswers;
    std::vector<QString> openFilters;
    std::vector<QString> saveFilters;

    // Colour and font dialogs: an empty queue or nullopt answers "cancelled".
    std::deque<std::optional<core::Color>> colorAnswers;
    std::deque<std::optional<core::FontRecord>> fontAnswers;
    int colorCalls = 0;
    int fontCalls = 0;
    // The values each call started from.
    std::vector<core::Color> colorInitials;
    std::vector<core::FontRecord> fontInitials;

    // false: the clipboard keeps what it held, as when another program will not give it up.
    bool clipboardTakesText = true;

    // Each start: the program, then its arguments.
    std::vector<QStringList> startedPrograms;
    bool startSucceeds = true;
    // The names FindProgram finds, each in /usr/bin.
    QStringList programsOnPath;
    QString editorProgram = "/opt/tavelin/bin/tavelin";

    // None by default, so that no test reads the machine's own files.
    QStringList systemFilePaths;
    core::ClockReading clock{"05-01-2000", "21:40:07", 1};
    ScriptedRandom random;
    std::vector<QWidget *> topmost;
    // Whether each was on screen by then: the real system recreates a shown window.
    std::vector<bool> topmostWhileVisible;
};

} // namespace testing_support
