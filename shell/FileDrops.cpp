// A URL keeps the bytes of a name percent-encoded; QUrl::toLocalFile would read them as UTF-8
// and put U+FFFD where they are not, which names another file.
#include "shell/FileDrops.h"

#include <QMimeData>
#include <QUrl>

namespace shell {

std::vector<std::string> DroppedFileNames(const QMimeData &data)
{
    std::vector<std::string> names;
    if (!data.hasUrls())
        return names;
    for (const QUrl &url : data.urls()) {
        if (url.isLocalFile())
            names.push_back(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1())
                                .toStdString());
    }
    return names;
}

} // namespace shell
