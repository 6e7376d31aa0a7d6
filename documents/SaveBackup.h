// A complete, flushed copy of a file's old bytes, made before the file is rewritten in place: a
// failure puts the old bytes back from it, and a crash leaves it for the next open or save of the
// file to name. It goes beside the file where the folder takes it, as .NAME.tavelin-copy-N,
// otherwise into the user's cache folder ($XDG_CACHE_HOME or ~/.cache, then tavelin).
#pragma once

#include "documents/PosixFile.h"
#include "documents/SideFiles.h"

#include <QStringList>

namespace documents {

class SaveBackup final
{
public:
    // Copies the bytes of fd, the open target. Invalid, with error() set, where no place took a
    // whole copy.
    static SaveBackup Make(const SaveTarget &target, int fd, const DiskCalls &calls);

    bool valid() const { return m_fd.valid(); }
    int error() const { return m_error; }
    // Where another user's files take the names beside the file, the whole reason why no copy
    // was made; empty otherwise.
    const QString &blocked() const { return m_blocked; }
    const QByteArray &path() const { return m_path; }

    // Cuts fd back to the old length and, where its old bytes were overwritten, writes them
    // back; gives errno or 0 once the old content is on disk again.
    int Restore(int fd, bool overwritten, const DiskCalls &calls);
    // Only once the file holds content that is on disk: the new, or the old restored.
    void Remove(const DiskCalls &calls);

private:
    SaveBackup(Descriptor fd, QByteArray path, off_t size, int error, QString blocked = {});

    Descriptor m_fd; // holds the lock that tells a running save from an interrupted one
    QByteArray m_path;
    off_t m_size = 0;
    int m_error = 0;
    QString m_blocked;
};

// The copies that in-place saves of the file left when they did not finish, except those of a
// save that is running now.
QStringList InterruptedSaveCopies(const QString &path);

// A copy that a crash cut short was made before the file was touched, so it holds nothing that
// the file lacks.
void RemoveIncompleteCopies(const SaveTarget &target);

} // namespace documents
