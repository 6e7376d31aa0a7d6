// Through core's tables, so the widgets, the dialogs and the clipboard agree on every byte.
#include "platform/QtText.h"

#include "core/Windows1252.h"

namespace platform {

QString ToQString(std::string_view text)
{
    const std::u16string units = core::ToUtf16(text);
    return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
}

std::string ToWindows1252(const QString &text)
{
    return core::FromUtf16(QStringView(text).utf16(), static_cast<std::size_t>(text.size()));
}

} // namespace platform
