// Keeping dialog text to the Windows-1252 code page.
#include "dialogs/Windows1252Input.h"

#include "core/Windows1252.h"

namespace dialogs {

std::string ToWindows1252(const QString &text)
{
    return core::FromUtf16(QStringView(text).utf16(), static_cast<std::size_t>(text.size()));
}

QString FromWindows1252(std::string_view text)
{
    return QString::fromStdU16String(core::ToUtf16(text));
}

QString KeepWindows1252(const QString &text)
{
    return FromWindows1252(ToWindows1252(text));
}

QValidator::State Windows1252Validator::validate(QString &input, int &pos) const
{
    const QString kept = KeepWindows1252(input);
    if (kept != input) {
        // A surrogate pair before the cursor shrinks to one "?": move the cursor with it.
        pos = static_cast<int>(KeepWindows1252(input.left(pos)).size());
        input = kept;
    }
    return Acceptable;
}

} // namespace dialogs
