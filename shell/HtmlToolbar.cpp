// The buttons keep the positions and sizes the strip was laid out with, overlaps included; only
// the strip's width follows the window.
#include "shell/HtmlToolbar.h"

#include "core/TagSnippets.h"
#include "documents/Workspace.h"
#include "platform/MemoryGuard.h"
#include "platform/Twips.h"
#include "shell/ActiveBuffer.h"

#include <QPushButton>
#include <string_view>

namespace shell {

namespace {
constexpr int StripHeightTwips = 615;
constexpr int ButtonHeightTwips = 255;

QString FromView(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
} // namespace

HtmlToolbar::HtmlToolbar(documents::Workspace &workspace, QWidget *parent)
    : QWidget(parent)
{
    setObjectName("tlbHTML");
    // The classic dialog font at its usual size, so that the captions fit the fixed widths.
    setFont(QFont("MS Sans Serif", 8));
    setFixedHeight(platform::TwipsToPixelsY(StripHeightTwips));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (const core::TagSnippet &snippet : core::TagSnippets()) {
        auto *button = new QPushButton(FromView(snippet.Caption), this);
        button->setObjectName(FromView(snippet.Button));
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(platform::TwipsToPixels(
            QRect(snippet.Left, snippet.Top, snippet.Width, ButtonHeightTwips)));
        connect(button, &QPushButton::clicked, this, [&workspace, &snippet] {
            core::EditBuffer *document = ActiveBuffer(workspace);
            const platform::MemoryGuard guard(
                workspace.System(),
                &workspace.MainWindow(),
                {platform::NotEnoughMemoryText("put the tags around the selection"),
                 "HTML Toolbar"},
                document);
            guard.Run(
                [&] { core::InsertTagSnippet(snippet, workspace.OpenWindowCount(), document); });
        });
    }
}

QPushButton *HtmlToolbar::Button(const QString &name) const
{
    return findChild<QPushButton *>(name);
}

} // namespace shell
