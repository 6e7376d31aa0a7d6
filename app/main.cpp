// The program's entry: the application object, the real window system and the main window.
#include "documents/TextFile.h"
#include "platform/QtWindowSystem.h"
#include "shell/mdiParent.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    documents::IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tavelin");
    // Matches the desktop entry, so the desktop shows the window under the editor's own name.
    QGuiApplication::setDesktopFileName("tavelin");

    platform::QtWindowSystem system;
    shell::mdiParent window(system);
    window.show();
    return app.exec();
}
