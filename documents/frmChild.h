// A document window: one text box showing one file, its caption the file's path, and the
// changed mark that guards its closing.
#pragma once

#include <QMdiSubWindow>

namespace platform {
class DocumentTextBox;
class WindowSystem;
} // namespace platform

namespace documents {

class frmChild final : public QMdiSubWindow
{
    Q_OBJECT
public:
    frmChild(platform::WindowSystem &system, const QString &caption, QWidget *parent = nullptr);

    platform::DocumentTextBox &txtEdit() const { return *m_txtEdit; }
    QString Caption() const;
    void SetCaption(const QString &caption);
    bool IsChanged() const { return m_isChanged; }
    void SetIsChanged(bool changed) { m_isChanged = changed; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    platform::WindowSystem &m_system;
    platform::DocumentTextBox *m_txtEdit;
    bool m_isChanged = false;
};

// A caption that contains ":\" or, on systems without drive letters, begins with "/".
bool HasPath(const QString &caption);

} // namespace documents
