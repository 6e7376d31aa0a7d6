// Line ends from other programs are LF or CR alone as often as CR LF.
#include "platform/InsertedText.h"

#include "core/Windows1252.h"

namespace platform {

std::string InsertedText(const QString &text)
{
    const std::string bytes
        = core::FromUtf16(reinterpret_cast<const char16_t *>(text.utf16()), text.size());
    std::string result;
    result.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            result += c;
            continue;
        }
        result += "\r\n";
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
    }
    return result;
}

} // namespace platform
