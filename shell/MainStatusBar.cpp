// The panels poll rather than listen: lock keys change while other programs have the focus.
#include "shell/MainStatusBar.h"

#include "platform/DialogFont.h"
#include "platform/Twips.h"
#include "platform/WindowSystem.h"

#include <QLabel>

namespace shell {

namespace {
struct PanelSetting
{
    const char *objectName;
    const char *text;
    int widthTwips;
    bool bevel;
};

constexpr std::array<PanelSetting, MainStatusBar::PanelCount> PanelSettings{
    PanelSetting{"pnlDate", "", 1440, true},
    PanelSetting{"pnlTime", "", 1440, true},
    PanelSetting{"pnlBlank", "", 1440, false},
    PanelSetting{"pnlCaps", "CAPS", 1000, true},
    PanelSetting{"pnlNum", "NUM", 1000, true},
    PanelSetting{"pnlIns", "INS", 1000, true},
};

constexpr int HeightTwips = 345;
constexpr int RefreshMilliseconds = 200;
} // namespace

MainStatusBar::MainStatusBar(platform::WindowSystem &system,
                             std::function<KeyStates()> keyStates,
                             QWidget *parent)
    : QStatusBar(parent)
    , m_system(system)
    , m_keyStates(std::move(keyStates))
{
    setObjectName("StatusBar1");
    setFont(platform::DialogFont());
    setFixedHeight(platform::TwipsToPixelsY(HeightTwips));
    setSizeGripEnabled(false);
    for (int i = 0; i < PanelCount; ++i) {
        const PanelSetting &setting = PanelSettings[i];
        auto *panel = new QLabel(setting.text, this);
        panel->setObjectName(setting.objectName);
        panel->setFixedWidth(platform::TwipsToPixelsX(setting.widthTwips));
        panel->setAlignment(Qt::AlignCenter);
        panel->setFrameStyle(setting.bevel ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
        addWidget(panel);
        m_panels[i] = panel;
    }
    m_notKept = new QLabel(QStringLiteral("Unsaved changes are not being kept"), this);
    m_notKept->setObjectName("pnlNotKept");
    m_notKept->hide();
    addWidget(m_notKept);
    connect(&m_timer, &QTimer::timeout, this, &MainStatusBar::Refresh);
    m_timer.start(RefreshMilliseconds);
    Refresh();
}

void MainStatusBar::Refresh()
{
    const core::ClockReading now = m_system.Now();
    m_panels[0]->setText(QString::fromStdString(now.Date));
    m_panels[1]->setText(QString::fromStdString(now.Time));
    const KeyStates keys = m_keyStates();
    m_panels[3]->setEnabled(keys.capsLock);
    m_panels[4]->setEnabled(keys.numLock);
    m_panels[5]->setEnabled(keys.overwrite);
}

void MainStatusBar::ShowNotKeptNotice(bool shown)
{
    m_notKept->setVisible(shown);
}

} // namespace shell
