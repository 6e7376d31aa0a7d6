// Names between the system's bytes and Qt's strings.
#include "documents/FileNames.h"

#include "core/Windows1252.h"

#include <QFile>
#include <QStringDecoder>
#include <string>
#include <sys/stat.h>

namespace documents {

namespace {

bool NameExists(const QByteArray &name)
{
    struct stat info;
    // A dangling symbolic link still holds the name.
    return ::lstat(name.constData(), &info) == 0;
}

} // namespace

QString FileFailureText(const QString &action, const QString &path, const QString &reason)
{
    // The three values go in with one arg call, which does not search inserted text again. In
    // chained calls, a file named "100%3.txt" would have the reason put into its name.
    return QStringLiteral("Could not %1 \"%2\": %3").arg(action, path, reason);
}

QString NameNotUtf8Text(const QString &shownName)
{
    return FileFailureText(
        QStringLiteral("open"), shownName, QStringLiteral("its name is not valid UTF-8"));
}

std::optional<QString> PathFromNameBytes(std::string_view bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes an error, instead of keeping it
    // for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding happens on the conversion to QString, so hasError is meaningful only after this
    // line.
    QString path = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (decoder.hasError())
        return std::nullopt;
    return path;
}

std::optional<QString> PathFromProjectEntry(const QString &entry)
{
    // The name by its characters wins, even if a file with the raw bytes exists too.
    if (NameExists(QFile::encodeName(entry)))
        return entry;
    const std::string bytes = core::FromUtf16(std::u16string_view(
        reinterpret_cast<const char16_t *>(entry.utf16()), static_cast<std::size_t>(entry.size())));
    if (!PathFromNameBytes(bytes) && NameExists(QByteArray::fromStdString(bytes)))
        return std::nullopt;
    return entry;
}

} // namespace documents
