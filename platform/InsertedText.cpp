// Line ends from other programs are LF or CR alone as often as CR LF.
#include "platform/InsertedText.h"

#include "platform/QtText.h"

namespace platform {

std::string InsertedText(const QString &text)
{
    const std::string bytes = ToWindows1252(text);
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
