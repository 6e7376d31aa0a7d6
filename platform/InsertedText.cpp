// Line ends from other programs are LF or CR alone as often as CR LF.
#include "platform/InsertedText.h"

#include "platform/QtText.h"

namespace platform {

std::string InsertedText(QStringView text, core::TextEncoding encoding, std::string_view lineBreak)
{
    const std::string bytes = FromQString(text, encoding);
    std::string result;
    result.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            result += c;
            continue;
        }
        result += lineBreak;
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
    }
    return result;
}

std::string InsertedText(QStringView text)
{
    return InsertedText(text, core::TextEncoding::Windows1252, "\r\n");
}

} // namespace platform
