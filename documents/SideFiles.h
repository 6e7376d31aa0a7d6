// The files that a save puts beside its target (temporary files, copies of the old bytes): where
// the target really is, how they are named, and the locks that tell a file in use from one that
// a crash left behind.
#pragma once

#include "documents/PosixFile.h"

#include <QByteArray>
#include <sys/types.h>
#include <vector>

namespace documents {

struct SaveTarget
{
    QByteArray folder; // absolute, without symbolic links
    QByteArray name;
    int error = 0; // errno where the path leads to no folder
    QByteArray path() const;
};

// Follows symbolic links to the file they name, also one that does not exist yet, so that a
// save writes that file and the links stay.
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

// A new file named prefix + six random letters, open for reading and writing, created with mode
// (narrowed by the umask) and locked until fd closes. Where the file system has no locks it is
// made without one; no save can then take it for a stale one either.
LockedFile CreateLockedFile(const QByteArray &prefix, mode_t mode);

// The paths in folder named namePrefix + six letters, as CreateLockedFile names them.
std::vector<QByteArray> SideFiles(const QByteArray &folder, const QByteArray &namePrefix);

// The side file opened with its lock taken, where it is a regular file of ours that no one else
// holds; invalid otherwise.
Descriptor TakeUnheld(const QByteArray &path, int flags);

// Removes the side files of that name whose writer is gone, except those whose mode has any of
// the keepModes bits.
void RemoveUnheld(const QByteArray &folder, const QByteArray &namePrefix, mode_t keepModes);

} // namespace documents
