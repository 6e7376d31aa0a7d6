// Keeping dialog text to the Windows-1252 code page.
#include "dialogs/Windows1252Input.h"

#include "platform/QtText.h"

namespace dialogs {

QString KeepWindows1252(const QString &text)
{
    return platform::ToQString(platform::ToWindows1252(text));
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
