// Other programs put LF or CR alone on the clipboard; a document's line break is always CR LF.
#include "shell/ClipboardText.h"

#include "core/Windows1252.h"

namespace shell {

namespace {
std::string WithCrLfLineEnds(const std::string &text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            result += "\r\n";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            result += c;
        }
    }
    return result;
}
} // namespace

std::string DocumentTextFromClipboard(const QString &text)
{
    const std::string windows1252
        = core::FromUtf16(reinterpret_cast<const char16_t *>(text.utf16()), text.size());
    return WithCrLfLineEnds(windows1252);
}

QString ClipboardTextFromDocument(const std::string &text)
{
    const std::u16string units = core::ToUtf16(text);
    return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
}

} // namespace shell
