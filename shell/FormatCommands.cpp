// Both conversions copy the whole text, so each runs under a memory guard.
#include "shell/FormatCommands.h"

#include "documents/Workspace.h"
#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"
#include "platform/MemoryGuard.h"
#include "platform/WindowSystem.h"
#include "shell/MenuBar.h"

#include <QAction>
#include <array>
#include <optional>

namespace shell {

namespace {

struct FormatItem
{
    const char *name;
    std::optional<core::TextEncoding> encoding; // an Encoding item, else a Line Breaks one
    core::LineBreakStyle lineBreaks;
};

constexpr std::array FormatItems{
    FormatItem{"mnuUtf8", core::TextEncoding::Utf8, {}},
    FormatItem{"mnuWindows1252", core::TextEncoding::Windows1252, {}},
    FormatItem{"mnuCrLf", std::nullopt, core::LineBreakStyle::CrLf},
    FormatItem{"mnuLf", std::nullopt, core::LineBreakStyle::Lf},
};

bool Shows(const FormatItem &item, const core::TextFormat &format)
{
    return item.encoding ? *item.encoding == format.encoding : item.lineBreaks == format.lineBreaks;
}

// Runs the conversion on the active document; a changed format marks the document changed even
// where no byte changed (an all-ASCII text, a text without line breaks), since its next save
// differs.
template<typename Conversion>
void Convert(documents::Workspace &workspace, const QString &title, Conversion &&conversion)
{
    documents::frmChild *window = workspace.ActiveDocument();
    if (!window)
        return;
    core::TextDocument &document = window->Document();
    const platform::MemoryGuard guard(
        workspace.System(),
        &workspace.MainWindow(),
        {platform::NotEnoughMemoryText(QStringLiteral("convert the document")), title},
        &window->Document());
    guard.Run([&] {
        const core::TextFormat before = document.Format();
        conversion(document);
        if (document.Format() != before)
            window->SetIsChanged(true);
    });
}

} // namespace

void ConvertEncoding(documents::Workspace &workspace, core::TextEncoding encoding)
{
    Convert(workspace, QStringLiteral("Encoding"), [&](core::TextDocument &document) {
        if (const std::optional<core::Unconvertible> refused = document.ConvertEncoding(encoding))
            workspace.System().MessageBox(
                &workspace.MainWindow(),
                QString::fromStdString(core::ConversionRefusedMessage(*refused)),
                QStringLiteral("Encoding"),
                platform::ExclamationOk);
    });
}

void ConvertLineBreaks(documents::Workspace &workspace, core::LineBreakStyle style)
{
    Convert(workspace, QStringLiteral("Line Breaks"), [style](core::TextDocument &document) {
        document.ConvertLineBreaks(style);
    });
}

void ShowFormatChecks(MenuBar &menus, const documents::frmChild *document)
{
    for (const FormatItem &item : FormatItems) {
        QAction &action = menus.Item(item.name);
        action.setEnabled(document != nullptr);
        action.setChecked(document && Shows(item, document->Document().Format()));
    }
}

} // namespace shell
