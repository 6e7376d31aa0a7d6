// Registry Editor, System Edit, Notepad, Wordpad and Calculator become dconf-editor, this editor
// with the system's configuration files, this editor alone, a word processor and a calculator.
#include "shell/RunCommands.h"

#include "platform/WindowSystem.h"
#include "shell/CommandLine.h"

namespace shell {

namespace {

using Candidates = std::vector<ProgramStart>;

// Another editor of its own, so that the files do not go to the one running.
ProgramStart Editor(platform::WindowSystem &system, const QStringList &files)
{
    return {system.EditorProgram(), QStringList{QString::fromLatin1(NewWindowOption)} + files};
}

Candidates Programs(const QStringList &names)
{
    Candidates candidates;
    for (const QString &name : names)
        candidates.push_back({name, {}});
    return candidates;
}

// The program to start: a path as it stands, a bare name where PATH finds it.
QString Installed(platform::WindowSystem &system, const QString &program)
{
    return program.contains(QLatin1Char('/')) ? program : system.FindProgram(program);
}

} // namespace

const std::array<RunItem, 5> &RunItems()
{
    static const std::array<RunItem, 5> items{
        RunItem{"mnuRegEdit",
                "registry editor",
                [](platform::WindowSystem &) { return Programs({"dconf-editor"}); }},
        RunItem{"mnuSysEdit",
                "system editor",
                [](platform::WindowSystem &system) {
                    return Candidates{Editor(system, system.SystemFilePaths())};
                }},
        RunItem{"mnuNotepad",
                "text editor",
                [](platform::WindowSystem &system) { return Candidates{Editor(system, {})}; }},
        RunItem{"mnuWordpad",
                "word processor",
                [](platform::WindowSystem &) {
                    return Candidates{{"libreoffice", {"--writer"}}, {"abiword", {}}};
                }},
        RunItem{"mnuCalc",
                "calculator",
                [](platform::WindowSystem &) {
                    return Programs({"gnome-calculator", "kcalc", "galculator", "xcalc"});
                }},
    };
    return items;
}

void RunProgram(platform::WindowSystem &system, QWidget *parent, const RunItem &item)
{
    QStringList tried;
    for (const ProgramStart &candidate : item.candidates(system)) {
        const QString program = Installed(system, candidate.program);
        if (program.isEmpty()) {
            tried << candidate.program;
            continue;
        }
        QString reason;
        if (system.StartProgram(program, candidate.arguments, &reason))
            return;
        if (reason.isEmpty())
            reason = "the system gave no reason";
        system.MessageBox(
            parent,
            QString("The program \"%1\" could not be started: %2.").arg(program, reason),
            "Run",
            platform::ExclamationOk);
        return;
    }
    system.MessageBox(parent,
                      QString("No %1 program was found (tried %2).")
                          .arg(QString::fromLatin1(item.kind), tried.join(", ")),
                      "Run",
                      platform::ExclamationOk);
}

} // namespace shell
