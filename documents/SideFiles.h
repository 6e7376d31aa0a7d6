// The files that a save puts beside its target (temporary files, copies of the old bytes): where
// the target really is, how they are named, and the locks that tell a file in use from one that
// a crash left behind.
#pragma once

#include "documents/PosixFile.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <sys/types.h>

namespace documents {

struct SaveTarget
{
    QByteArray folder; // absolute, without symbolic links
    QByteArray name;
    int error = 0;   // errno where the path leads to no folder or is refused
    QString refusal; // where set, says why in place of error's text
    QByteArray path() const;
};

// Follows symbolic links to the file they name, also one that does not exist yet, so that a
// save writes that file and the links stay. A link that the kernel would not follow is refused,
// and so is, whatever the kernel's settings, another user's link in a sticky folder that
// everyone may write to (as /tmp).
SaveTarget ResolveSaveTarget(const QByteArray &path);

// ".NAME.tavelin-", the start of every side file of NAME; a name near the file system's limit
// is cut so that the whole side file name still fits.
QByteArray SideFileStem(const QByteArray &name);

struct LockedFile
{
    QByteArray path;
    Descriptor fd;
    int error = 0;
};

// A new file with the first free name among nameAt(0) ... nameAt(attempts - 1), open for
// reading and writing, created with mode (narrowed by the umask) and locked until fd closes.
// Where the file system has no locks it is made without one; no save can then take it for a
// stale one either. error is EEXIST where every name was taken.
LockedFile
CreateLockedFile(const std::function<QByteArray(int attempt)> &nameAt, int attempts, mode_t mode);

// ".NAME.tavelin-" and six random letters, beside the target.
LockedFile CreateTemporary(const SaveTarget &target, mode_t mode);

// Writes a temporary file through write (which gives errno or 0), flushes it and renames it over
// the target; on any failure the temporary file is removed and the target is as it was. Gives
// errno or 0. The folder is not flushed: the caller decides what its failure means.
int ReplaceWithTemporary(LockedFile &temporary,
                         const SaveTarget &target,
                         const std::function<int(int fd)> &write,
                         const DiskCalls &calls);

// Removes the temporary files of the target's name that a crashed save left: those no one holds.
void RemoveStaleTemporaries(const SaveTarget &target);

// The side file opened with its lock taken, where it is a regular file of ours that no one else
// holds; invalid otherwise.
Descriptor TakeUnheld(const QByteArray &path, int flags);

} // namespace documents
