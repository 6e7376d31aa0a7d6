// The classic desktop colour table mapped onto the roles of a Qt palette.
#include "platform/SystemColors.h"

#include <array>

namespace platform {

namespace {
constexpr std::array<QPalette::ColorRole, 25> Roles = {
    QPalette::Button,          // 0 scroll bar
    QPalette::Dark,            // 1 desktop
    QPalette::Highlight,       // 2 active caption
    QPalette::Mid,             // 3 inactive caption
    QPalette::Window,          // 4 menu
    QPalette::Base,            // 5 window background
    QPalette::Shadow,          // 6 window frame
    QPalette::WindowText,      // 7 menu text
    QPalette::Text,            // 8 window text
    QPalette::HighlightedText, // 9 caption text
    QPalette::Button,          // 10 active border
    QPalette::Button,          // 11 inactive border
    QPalette::Dark,            // 12 application workspace
    QPalette::Highlight,       // 13 highlight
    QPalette::HighlightedText, // 14 highlighted text
    QPalette::Button,          // 15 button face
    QPalette::Mid,             // 16 button shadow
    QPalette::PlaceholderText, // 17 grey text
    QPalette::ButtonText,      // 18 button text
    QPalette::WindowText,      // 19 inactive caption text
    QPalette::Light,           // 20 button highlight
    QPalette::Shadow,          // 21 3-D dark shadow
    QPalette::Midlight,        // 22 3-D light
    QPalette::ToolTipText,     // 23 tooltip text
    QPalette::ToolTipBase,     // 24 tooltip background
};
} // namespace

QColor ToQColor(core::Color color, const QPalette &palette)
{
    if (!color.IsSystem())
        return QColor(color.Red(), color.Green(), color.Blue());
    const auto index = static_cast<std::size_t>(color.SystemIndex());
    return palette.color(index < Roles.size() ? Roles[index] : QPalette::Base);
}

} // namespace platform
