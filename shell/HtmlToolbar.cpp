// The buttons keep the positions and sizes the strip was laid out with, overlaps included; only
// the strip's width follows the window.
#include "shell/HtmlToolbar.h"

#include "core/TagSnippets.h"
#include "documents/ActiveBuffer.h"
#include "documents/Workspace.h"
#include "platform/DialogFont.h"
#include "platform/MemoryGuard.h"
#include "platform/QtText.h"
#include "platform/Twips.h"

#include <QPushButton>

namespace shell {

namespace {
// A twip is 1/1440 inch, so at 96 dpi, where 15 twips make a pixel, 615 come to 41 pixels and 255
// to 17.
constexpr int StripHeightTwips = 615;
constexpr int ButtonHeightTwips = 255;
} // namespace

HtmlToolbar::HtmlToolbar(documents::Workspace &workspace, QWidget *parent)
    : QWidget(parent)
{
    setObjectName("tlbHTML");
    setFont(platform::DialogFont());
    setFixedHeight(platform::TwipsToPixelsY(StripHeightTwips));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (const core::TagSnippet &snippet : core::TagSnippets()) {
        auto *button = new QPushButton(platform::ToQString(snippet.Caption), this);
        button->setObjectName(platform::ToQString(snippet.Button));
        // A click leaves the keyboard focus where it was, so typing goes on in the document.
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(platform::TwipsToPixels(
            QRect(snippet.Left, snippet.Top, snippet.Width, ButtonHeightTwips)));
        // The slot holds references to the workspace and to the snippet, so both have to outlive
        // the button. The document is looked up at the click, not here, so the tags go to
        // whichever one is active by then.
        connect(button, &QPushButton::clicked, this, [&workspace, &snippet] {
            core::EditBuffer *document = ActiveBuffer(workspace);
            const platform::MemoryGuard guard(
                workspace.System(),
                &workspace.MainWindow(),
                {platform::NotEnoughMemoryText("put the tags around the selection"),
                 "HTML Toolbar"},
                document);
            guard.Run([&] {
                core::InsertTagSnippet(
                    snippet, workspace.OpenWindowCount(), document, ActiveView(workspace));
            });
        });
    }
}

QPushButton *HtmlToolbar::Button(const QString &name) const
{
    // The lookup rests on the constructor, which makes the strip each button's parent and gives it
    // the snippet's name.
    return findChild<QPushButton *>(name);
}

} // namespace shell
