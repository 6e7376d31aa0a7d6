// StatusBar1: six panels that keep themselves current: date, time, an empty one, and the Caps
// Lock, Num Lock and Insert states, each drawn dimmed while its mode is off.
#pragma once

#include <QStatusBar>
#include <QTimer>
#include <array>
#include <functional>

class QLabel;

namespace platform {
class WindowSystem;
}

namespace shell {

struct KeyStates
{
    bool capsLock = false;
    bool numLock = false;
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
    // "Unsaved changes are not being kept", beside the panels, while snapshots fail.
    void ShowNotKeptNotice(bool shown);
    QLabel &NotKeptNotice() const { return *m_notKept; }

private:
    platform::WindowSystem &m_system;
    std::function<KeyStates()> m_keyStates;
    std::array<QLabel *, PanelCount> m_panels{};
    QLabel *m_notKept;
    QTimer m_timer;
};

} // namespace shell
