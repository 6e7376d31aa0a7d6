// StatusBar1: panels that keep themselves current: date, time, an empty one, the Caps Lock, Num
// Lock and Insert states (each drawn dimmed while its mode is off; a lock whose state the window
// system does not tell leaves its panel empty), and the active document's caret place
// ("Ln 12, Col 5"), encoding ("UTF-8" or "Windows-1252"), line breaks ("CR LF" or "LF") and
// whether it has unsaved changes ("Modified").
#pragma once

#include <QStatusBar>
#include <QTimer>
#include <array>
#include <cstddef>
#include <functional>
#include <optional>

class QLabel;

namespace documents {
class frmChild;
}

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
    // Left to right; a new panel takes its place here and in the table of settings.
    enum PanelIndex {
        DatePanel,
        TimePanel,
        BlankPanel,
        CapsPanel,
        NumPanel,
        InsertPanel,
        PlacePanel,
        EncodingPanel,
        LineBreakPanel,
        ChangedPanel,
        PanelCount
    };

    MainStatusBar(platform::WindowSystem &system,
                  std::function<KeyStates()> keyStates,
                  std::function<const documents::frmChild *()> activeDocument,
                  QWidget *parent = nullptr);

    QLabel &Panel(int index) const { return *m_panels.at(index); }

    // What the panels' own timer does: reads the clock and the key states, and counts the caret's
    // place when it waits to be counted.
    void Refresh();
    // Another document became active: its place is counted afresh, at once.
    void DocumentSwitched();
    // The active document's text, caret or changed mark changed (frmChild::StatusChanged): shown
    // at once, but for the place of a caret far into a long line, which waits for the timer so
    // that typing there stays as fast as elsewhere. Never throws.
    void DocumentChanged() noexcept;
    // "Unsaved changes are not being kept", beside the panels, while snapshots fail.
    void ShowNotKeptNotice(bool shown);
    QLabel &NotKeptNotice() const { return *m_notKept; }

private:
    // atOnce: a place that costs more than a keystroke to count waits for the timer.
    void RefreshDocument(bool atOnce);

    // What the shown place was counted from.
    struct PlaceKey
    {
        const void *document = nullptr;
        std::size_t caret = 0;
        std::size_t length = 0;
        friend bool operator==(const PlaceKey &, const PlaceKey &) = default;
    };

    platform::WindowSystem &m_system;
    std::function<KeyStates()> m_keyStates;
    std::function<const documents::frmChild *()> m_activeDocument;
    std::array<QLabel *, PanelCount> m_panels{};
    PlaceKey m_placeKey;
    bool m_placeWaiting = false;
    QLabel *m_notKept;
    QTimer m_timer;
};

} // namespace shell
