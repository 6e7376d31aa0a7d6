// Where the snapshots of unsaved documents live: one folder per running program under the
// user's state folder ($XDG_STATE_HOME/tavelin/recovery, or ~/.local/state/tavelin/recovery),
// each held by a lock for as long as its program runs, so that a second running copy never takes
// the first one's. Folders are 0700 and only the user's own are taken.
#pragma once

#include "documents/PosixFile.h"

#include <QByteArray>
#include <vector>

namespace documents {

// Empty where neither $XDG_STATE_HOME nor $HOME names a folder.
QByteArray DefaultRecoveryRoot();

// The folder of this running program, locked until the object goes (and then left as it is, as
// a crash leaves it).
class SessionFolder final
{
public:
    SessionFolder() = default;
    // Made under root, created with its parents where missing; invalid with error() set where
    // that fails.
    static SessionFolder Create(const QByteArray &root);

    bool valid() const { return m_lock.valid(); }
    int error() const { return m_error; }
    const QByteArray &path() const { return m_path; }

private:
    QByteArray m_path;
    Descriptor m_lock;
    int m_error = 0;
};

// The folder of a program that no longer runs, locked by us while we decide about it.
struct AbandonedFolder
{
    QByteArray path;
    Descriptor lock;
};

// Every folder under root whose program is not running, oldest name first.
std::vector<AbandonedFolder> TakeAbandonedFolders(const QByteArray &root);

// The snapshot files in a folder, by name: "<number>.snapshot".
std::vector<QByteArray> SnapshotNames(const QByteArray &folder);
QByteArray SnapshotName(int number);

// Removes the folder with the files in it (its own files only, not folders), then the folder.
void RemoveFolder(const QByteArray &folder, const DiskCalls &calls);

} // namespace documents
