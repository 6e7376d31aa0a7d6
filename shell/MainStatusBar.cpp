// The lock panels poll rather than listen: lock keys change while other programs have the focus.
// The document's panels listen to the active document.
#include "shell/MainStatusBar.h"

#include "core/Columns.h"
#include "documents/frmChild.h"
#include "platform/DialogFont.h"
#include "platform/DocumentTextBox.h"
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
    // Gives up its width when the bar is narrower than all panels together: the main window's
    // restored width holds them only so.
    bool shrinks = false;
};

constexpr std::array<PanelSetting, MainStatusBar::PanelCount> PanelSettings{
    PanelSetting{"pnlDate", "", 1440, true},
    PanelSetting{"pnlTime", "", 1440, true},
    PanelSetting{"pnlBlank", "", 1440, false, true},
    PanelSetting{"pnlCaps", "CAPS", 1000, true},
    PanelSetting{"pnlNum", "NUM", 1000, true},
    PanelSetting{"pnlIns", "INS", 1000, true},
    PanelSetting{"pnlPlace", "", 2000, true},
    PanelSetting{"pnlEncoding", "", 1300, true, true},
    PanelSetting{"pnlLineBreak", "", 800, true, true},
    PanelSetting{"pnlChanged", "", 1000, true},
};

constexpr int HeightTwips = 345;
constexpr int RefreshMilliseconds = 200;
// The column of a caret this far from its line's start costs a few microseconds to count.
constexpr std::size_t CountedAtOnceBytes = 64 * 1024;
} // namespace

MainStatusBar::MainStatusBar(platform::WindowSystem &system,
                             std::function<KeyStates()> keyStates,
                             std::function<const documents::frmChild *()> activeDocument,
                             QWidget *parent)
    : QStatusBar(parent)
    , m_system(system)
    , m_keyStates(std::move(keyStates))
    , m_activeDocument(std::move(activeDocument))
{
    setObjectName("StatusBar1");
    setFont(platform::DialogFont());
    setFixedHeight(platform::TwipsToPixelsY(HeightTwips));
    setSizeGripEnabled(false);
    for (int i = 0; i < PanelCount; ++i) {
        const PanelSetting &setting = PanelSettings[i];
        auto *panel = new QLabel(setting.text, this);
        panel->setObjectName(setting.objectName);
        if (setting.shrinks) {
            panel->setMaximumWidth(platform::TwipsToPixelsX(setting.widthTwips));
            panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        } else {
            panel->setFixedWidth(platform::TwipsToPixelsX(setting.widthTwips));
        }
        panel->setAlignment(Qt::AlignCenter);
        panel->setFrameStyle(setting.bevel ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
        // A stretch lets a shrinking panel take its width back: the status bar's own trailing
        // stretch would otherwise leave it none at all.
        addWidget(panel, setting.shrinks ? 1 : 0);
        m_panels[i] = panel;
    }
    // The bar has laid its panels out at its fixed height. A panel fixed in both directions takes
    // a new text without laying out the bar and the main window again: the caret's place changes
    // with every key, and that would cost more than the key itself.
    for (int i = 0; i < PanelCount; ++i) {
        if (!PanelSettings[i].shrinks)
            m_panels[i]->setFixedHeight(m_panels[i]->height());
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
    const auto showLock = [this](int index, std::optional<bool> on) {
        m_panels[index]->setText(on ? PanelSettings[index].text : "");
        m_panels[index]->setEnabled(on.value_or(false));
    };
    showLock(CapsPanel, keys.capsLock);
    showLock(NumPanel, keys.numLock);
    m_panels[InsertPanel]->setEnabled(keys.overwrite);
    if (m_placeWaiting)
        RefreshDocument(false);
}

void MainStatusBar::DocumentSwitched()
{
    m_placeKey = PlaceKey{};
    RefreshDocument(false);
}

void MainStatusBar::DocumentChanged() noexcept
{
    try {
        RefreshDocument(true);
    } catch (const std::bad_alloc &) {
        // The panels show the document as it was until the timer counts again.
        m_placeKey = PlaceKey{};
        m_placeWaiting = true;
    }
}

void MainStatusBar::RefreshDocument(bool atOnce)
{
    const documents::frmChild *document = m_activeDocument();
    m_panels[ChangedPanel]->setText(document && document->IsChanged() ? "Modified" : "");
    if (!document) {
        m_placeKey = PlaceKey{};
        m_placeWaiting = false;
        for (const int panel : {PlacePanel, EncodingPanel, LineBreakPanel})
            m_panels[panel]->clear();
        return;
    }
    const core::TextDocument &text = document->Document();
    const core::TextFormat &format = text.Format();
    m_panels[EncodingPanel]->setText(QString::fromUtf8(core::EncodingName(format.encoding)));
    m_panels[LineBreakPanel]->setText(QString::fromUtf8(core::LineBreakName(format.lineBreaks)));
    const PlaceKey key{&text, text.Caret(), text.Length()};
    if (key == m_placeKey)
        return;
    m_placeWaiting
        = atOnce && text.Caret() - text.LineStart(text.LineOf(text.Caret())) > CountedAtOnceBytes;
    if (m_placeWaiting)
        return;
    m_placeKey = key;
    const core::LineColumn place = core::LineColumnOf(text, text.Caret());
    m_panels[PlacePanel]->setText(
        QStringLiteral("Ln %1, Col %2").arg(place.line).arg(place.column));
}

void MainStatusBar::ShowNotKeptNotice(bool shown)
{
    m_notKept->setVisible(shown);
}

} // namespace shell
