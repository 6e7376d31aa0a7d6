// The program's entry: the application object and the main window.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Tavelin 1.0");
    window.showMaximized();
    return app.exec();
}
