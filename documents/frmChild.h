// A document window: one text box showing one file, its caption the file's path, and the
// changed mark that guards its closing.
#pragma once

#include "documents/FileIdentity.h"

#include <QMdiSubWindow>

#include <memory>
#include <optional>

class QIcon;

namespace core {
class TextDocument;
}

namespace platform {
class DocumentTextBox;
class FontAdvancesCache;
class WindowSystem;
} // namespace platform

namespace documents {

class frmChild final : public QMdiSubWindow
{
    Q_OBJECT
public:
    // The window's inner area starts at 4095 x 2880 twips; the text box always fills it and
    // measures its fonts through fonts.
    frmChild(platform::WindowSystem &system,
             const QString &caption,
             const QIcon &icon,
             std::shared_ptr<platform::FontAdvancesCache> fonts,
             QWidget *parent = nullptr);

    // The box shows the document and owns its look and the focus; commands edit the document.
    platform::DocumentTextBox &txtEdit() const { return *m_txtEdit; }
    core::TextDocument &Document() const;
    platform::WindowSystem &System() const { return m_system; }
    // Exactly as set: a path is shown as given, "[*]" included.
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    // Set by every Change of the text box.
    bool IsChanged() const { return m_isChanged; }
    void SetIsChanged(bool changed);
    // The caption's file as this window last read or wrote it; nullopt while it has done neither
    // (an untitled window, or one whose caption changed since), and then nothing is compared.
    const std::optional<FileIdentity> &KnownFile() const { return m_knownFile; }
    // Read or written now: the change last noticed on disk is forgotten with it.
    void SetKnownFile(const FileIdentity &file);
    // The state of the file on disk that the user was last asked or told about, so that one
    // change is raised once.
    const std::optional<FileIdentity> &NoticedFile() const { return m_noticedFile; }
    void SetNoticedFile(const FileIdentity &file) { m_noticedFile = file; }
    // Gives the inner area its starting size, once; showing does it too. Sizing a window before
    // it shows spares the frame the work a resize of a visible window sets off.
    void SizeInnerArea();

signals:
    // The changed mark was cleared: the text is on disk, or was read from it again.
    void ChangedMarkCleared();
    // What a status bar shows of the window changed: the text, the caret or the changed mark.
    // Whoever hears it must not throw.
    void StatusChanged();
    // The window closes with the user's consent: unchanged, saved, or its changes given up.
    void CloseAccepted();

protected:
    void showEvent(QShowEvent *event) override;
    // Asks ConfirmClose; a refused close is ignored, so a caller closing several windows can see
    // that this one stayed open.
    void closeEvent(QCloseEvent *event) override;

private:
    platform::WindowSystem &m_system;
    platform::DocumentTextBox *m_txtEdit;
    QString m_caption;
    bool m_isChanged = false;
    bool m_sized = false;
    std::optional<FileIdentity> m_knownFile;
    std::optional<FileIdentity> m_noticedFile;
};

// A caption that contains ":\" or, on systems without drive letters, begins with "/".
// "\\server\share\a.txt" and "Untitled (1)" are untitled.
bool HasPath(const QString &caption);

} // namespace documents
