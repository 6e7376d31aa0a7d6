// Files in the scratch folder for the document tests.
#include "DocumentsFixture.h"

#include <QDir>
#include <QFile>

// Reads and writes files in binary, without line-end translation, and lists a folder sorted by
// name, so that tests can compare exact bytes and exact entries.
QByteArray DocumentsFixture::Bytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened thus compares differently from an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<unreadable>");
    return file.readAll();
}

void DocumentsFixture::WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failed assertion returns from this helper only; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList DocumentsFixture::FolderEntries() const
{
    return QDir(folder.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}
