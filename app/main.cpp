// The program's entry: the application object, the real window system and the main window.
#include "documents/RecoveryFolder.h"
#include "documents/TextFile.h"
#include "platform/GuardedApplication.h"
#include "platform/QtWindowSystem.h"
#include "platform/StandardIconCache.h"
#include "shell/mdiParent.h"

#include <string>
#include <vector>

int main(int argc, char *argv[])
{
    documents::IgnoreFileSizeSignal();
    platform::GuardedApplication app(argc, argv);
    // Owned by the application; spares every document window reading its icons anew.
    QApplication::setStyle(new platform::StandardIconCache);
    QApplication::setApplicationName("Tavelin");
    // Matches the desktop entry, so the desktop shows the window under the editor's own name.
    QGuiApplication::setDesktopFileName("tavelin");

    platform::QtWindowSystem system;
    app.SetWindowSystem(&system);
    // Qt has taken its own options out of argv; the rest name files to open.
    shell::mdiParent window(system,
                            std::vector<std::string>(argv + 1, argv + argc),
                            {documents::DefaultRecoveryRoot(), nullptr, {}});
    window.show();
    const int result = app.exec();
    app.SetWindowSystem(nullptr); // the window system goes first
    return result;
}
