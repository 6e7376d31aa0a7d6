// StatusBar1: six panels that keep themselves current: date, time, an empty one, and the Caps
// Lock, Num Lock and Insert states, each drawn dimmed while its mode is off. A lock whose state
// the window system does not tell leaves its panel empty.
#pragma once

#include <QStatusBar>
#include <QTimer>
#include <array>
#include <functional>
#include <optional>

class QLabel;

namespace platform {
class WindowSystem;
}

namespace shell {

struct KeyStates
{
    std::optional<bool> capsLock; // empty: unknown
    std::optional<bool> numLock;
    bool overwrite = false; // the Insert key's toggle, as the active text box has it
};

class MainStatusBar final : public QStatusBar
{
    Q_OBJECT
public:
    MainStatusBar(platform::WindowSystem &system,
                  std::function<KeyStates()> keyStates,
                  QWidget *parent = nullptr);

    static constexpr int PanelCount = 6;
    QLabel &Panel(int index) const { return *m_panels.at(index); }

    // What the panels' own timer does: reads the clock and the key states.
    void Refresh();

private:
    platform::WindowSystem &m_system;
    std::function<KeyStates()> m_keyStates;
    std::array<QLabel *, PanelCount> m_panels{};
    QTimer m_timer;
};

} // namespace shell
