// tlbHTML: the strip of eighteen HTML buttons at the top of the main window's client area. Each
// click wraps the active document's selection in its tag snippet.
#pragma once

#include <QWidget>

class QPushButton;

namespace documents {
class Workspace;
}

namespace shell {

class HtmlToolbar final : public QWidget
{
    Q_OBJECT
public:
    explicit HtmlToolbar(documents::Workspace &workspace, QWidget *parent = nullptr);

    // The button with this objectName (cmdHTML ... cmdImage), or nullptr.
    QPushButton *Button(const QString &name) const;
};

} // namespace shell
