// Scripted answers for the tests' window system.
#include "ScriptedWindowSystem.h"

#include <QClipboard>
#include <QGuiApplication>

namespace testing_support {

namespace {
// Each queued answer is used once, in order; an empty queue gives the fallback. T is deduced from
// both arguments, so the fallback must have exactly the queue's element type.
template<typename T>
T TakeFront(std::deque<T> &queue, T fallback)
{
    if (queue.empty())
        return fallback;
    // Copied out first, because pop_front destroys the element and returns nothing.
    T value = queue.front();
    queue.pop_front();
    return value;
}
} // namespace

double ScriptedRandom::Next()
{
    // With 0.2 and 0.7 queued, the calls give 0.2, 0.7, 0.7 and so on.
    m_last = TakeFront(values, m_last);
    return m_last;
}

int ScriptedWindowSystem::MessageBox(QWidget *,
                                     const QString &text,
                                     const QString &title,
                                     int style)
{
    // Recorded before the callback runs, so the callback can read this box from messages and still
    // queue its answer.
    messages.push_back({text, title, style});
    if (whileShowingMessage)
        whileShowingMessage();
    // The whole style is compared, so one with an extra flag falls through to ResultOk.
    const int fallback = style == platform::ExclamationYesNoCancel ? platform::ResultCancel
                         : style == platform::ExclamationYesNo     ? platform::ResultNo
                                                                   : platform::ResultOk;
    return TakeFront(messageAnswers, fallback);
}

QString ScriptedWindowSystem::ShowOpen(QWidget *, const QString &filter)
{
    openFilters.push_back(filter);
    return TakeFront(openAnswers, QString());
}

QString ScriptedWindowSystem::ShowSave(QWidget *, const QString &filter)
{
    saveFilters.push_back(filter);
    return TakeFront(saveAnswers, QString());
}

std::optional<core::Color> ScriptedWindowSystem::ShowColor(QWidget *, core::Color initial)
{
    ++colorCalls;
    colorInitials.push_back(initial);
    // A queued nullopt uses up its turn: nullopt followed by a colour cancels the first call and
    // answers the second.
    return TakeFront(colorAnswers, std::optional<core::Color>());
}

std::optional<core::FontRecord> ScriptedWindowSystem::ShowFont(QWidget *,
                                                               const core::FontRecord &initial)
{
    ++fontCalls;
    fontInitials.push_back(initial);
    return TakeFront(fontAnswers, std::optional<core::FontRecord>());
}

void ScriptedWindowSystem::SetClipboardText(const QString &text)
{
    if (clipboardTakesText)
        QGuiApplication::clipboard()->setText(text);
}

QString ScriptedWindowSystem::ClipboardText()
{
    return QGuiApplication::clipboard()->text();
}

bool ScriptedWindowSystem::StartProgram(const QString &program,
                                        const QStringList &arguments,
                                        QString *error)
{
    // Failed starts are recorded too.
    startedPrograms.push_back(QStringList{program} + arguments);
    if (!startSucceeds && error)
        *error = "scripted failure";
    return startSucceeds;
}

QString ScriptedWindowSystem::FindProgram(const QString &name)
{
    // The match is on the whole name and case-sensitive.
    return programsOnPath.contains(name) ? "/usr/bin/" + name : QString();
}

} // namespace testing_support
