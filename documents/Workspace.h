// The set of open windows: the main window, its document windows and the open tool dialogs.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QMdiArea;
class QWidget;

namespace platform {
class FontAdvancesCache;
class WindowSystem;
} // namespace platform

namespace documents {

class frmChild;

class Workspace final : public QObject
{
    Q_OBJECT
public:
    Workspace(QWidget &mainWindow, QMdiArea &area, platform::WindowSystem &system);

    QWidget &MainWindow() const { return m_mainWindow; }
    QMdiArea &Area() const { return m_area; }
    platform::WindowSystem &System() const { return m_system; }

    // 1 (the main window) + document windows + open tool dialogs.
    int OpenWindowCount() const;
    // The document window last activated inside the main window, also while a tool dialog has
    // the focus; nullptr when no document window is open.
    frmChild *ActiveDocument() const;
    // In the order they were made.
    std::vector<frmChild *> Documents() const;
    // A new "Untitled (N)" window, shown, active and focused.
    frmChild *NewDocument();
    // A window for each caption at once, as NewDocument would make them one after another, the
    // last one active and focused, at the same cost per window for 10 windows as for 2,000. An
    // empty caption gives the "Untitled (N)" that NewDocument would; the others are kept as given.
    // They stand in a cascade from where Qt would place the first. Should it run out of memory
    // part-way, none of its windows stay.
    std::vector<frmChild *> NewDocuments(const QStringList &captions);
    // Closes the document windows one after another, each through its close prompt, and stops
    // at the first that refuses: false then, with it and the ones not yet asked still open.
    bool CloseAllDocuments();

    // Runs for every document window as it is made, before it is shown or given its text.
    void SetDocumentMadeHandler(std::function<void(frmChild &)> handler)
    {
        m_documentMade = std::move(handler);
    }

    // Tool dialogs exist at most once: the open one with this objectName, or nullptr.
    QWidget *ToolDialog(const QString &objectName) const;
    // Counts the dialog while it exists; it is forgotten when destroyed.
    void AddToolDialog(QWidget *dialog);
    std::vector<QWidget *> ToolDialogs() const;

private:
    // Hidden, and not yet added to the area.
    frmChild *MakeDocument(const QString &caption);
    static QString UntitledCaption(int number);
    // Disabled, so that showing it does not activate it.
    void AddHidden(frmChild &window);
    void MarkAreaForRepainting();
    void ShowInCascade(const std::vector<frmChild *> &windows);
    void Activate(frmChild *window);

    QWidget &m_mainWindow;
    QMdiArea &m_area;
    platform::WindowSystem &m_system;
    // Every document window shows this one, and measures its fonts in this one.
    QIcon m_documentIcon;
    std::shared_ptr<platform::FontAdvancesCache> m_fonts;
    std::vector<QPointer<QWidget>> m_toolDialogs;
    std::function<void(frmChild &)> m_documentMade;
};

} // namespace documents
