// The program's entry: the command line, the hand-off to an editor already running, the
// application object, the real window system and the main window.
#include "documents/RecoveryFolder.h"
#include "documents/TextFile.h"
#include "platform/GuardedApplication.h"
#include "platform/QtWindowSystem.h"
#include "platform/StandardIconCache.h"
#include "shell/CommandLine.h"
#include "shell/InstanceChannel.h"
#include "shell/InstanceServer.h"
#include "shell/mdiParent.h"

#include <iostream>

int main(int argc, char *argv[])
{
    documents::IgnoreFileSizeSignal();
    shell::CommandLine line = shell::ParseCommandLine({argv, argv + argc});
    if (const std::optional<int> exitCode
        = shell::AnswerCommandLine(line, std::cin, std::cout, std::cerr))
        return *exitCode;
    // Before the application object: handing over costs no connection to the display.
    shell::InstanceClaim claim = shell::ClaimInstance(line);
    if (claim.Result() == shell::InstanceClaim::Outcome::HandedOver)
        return 0;
    if (!claim.Note().empty())
        std::cerr << "tavelin: " << claim.Note() << "\n";
    // Qt reads its options only up to "--": a file named after it is never Qt's.
    int qtArgumentCount = line.qtArgumentCount;
    platform::GuardedApplication app(qtArgumentCount, argv);
    // Owned by the application; spares every document window reading its icons anew.
    QApplication::setStyle(new platform::StandardIconCache);
    QApplication::setApplicationName("Tavelin");
    // Matches the desktop entry, so the desktop shows the window under the editor's own name.
    QGuiApplication::setDesktopFileName("tavelin");

    platform::QtWindowSystem system;
    app.SetWindowSystem(&system);
    shell::mdiParent window(
        system, std::move(line.documents), {documents::DefaultRecoveryRoot(), nullptr, {}});
    const shell::InstanceServer server(claim, window);
    window.show();
    const int result = app.exec();
    app.SetWindowSystem(nullptr); // the window system goes first
    return result;
}
