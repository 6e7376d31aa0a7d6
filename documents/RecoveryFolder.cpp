// Making, locking, finding and removing the folders of the recovery snapshots.
#include "documents/RecoveryFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace documents {

namespace {

constexpr char LockName[] = "/lock";
constexpr char SnapshotSuffix[] = ".snapshot";

// The root is the user's alone: a folder of ours, not a link, mode 0700.
int MakePrivateFolder(const QByteArray &root)
{
    MakeFolders(root);
    // Owner and mode are checked and changed through this one descriptor, so they concern the
    // folder that was opened even if the name is given to another meanwhile.
    const Descriptor fd(::open(root.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info;
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0)
        return errno;
    if (info.st_uid != ::geteuid())
        return EPERM;
    if ((info.st_mode & 07777) != 0700 && ::fchmod(fd.get(), 0700) != 0)
        return errno;
    return 0;
}

// Names starting with a dot are left out, and with them the ".new-" folders that
// SessionFolder::Create has not renamed yet. A folder that cannot be opened counts as empty.
std::vector<QByteArray> Entries(const QByteArray &folder)
{
    std::vector<QByteArray> names;
    DIR *listing = ::opendir(folder.constData());
    if (!listing)
        return names;
    while (const dirent *entry = ::readdir(listing)) {
        if (entry->d_name[0] != '.')
            names.emplace_back(entry->d_name);
    }
    ::closedir(listing);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

QByteArray DefaultRecoveryRoot()
{
    const char *state = std::getenv("XDG_STATE_HOME");
    const char *home = std::getenv("HOME");
    // Only an absolute path is taken; an unset, empty or relative one falls through to HOME, and
    // then to an empty result, which Create turns into ENOENT.
    if (state && state[0] == '/')
        return QByteArray(state) + "/tavelin/recovery";
    if (home && home[0] == '/')
        return QByteArray(home) + "/.local/state/tavelin/recovery";
    return {};
}

// Made and locked under a hidden name, then renamed: a copy starting at the same moment never
// sees it unlocked.
SessionFolder SessionFolder::Create(const QByteArray &root)
{
    SessionFolder session;
    if (root.isEmpty()) {
        session.m_error = ENOENT;
        return session;
    }
    if ((session.m_error = MakePrivateFolder(root)))
        return session;
    QByteArray made = root + "/.new-XXXXXX";
    if (!::mkdtemp(made.data())) {
        session.m_error = errno;
        return session;
    }
    // The lock belongs to the open file, not to its name, so it holds through the rename below.
    // O_CLOEXEC keeps it from programs started with exec, which would otherwise hold it on after
    // this one ends.
    Descriptor lock(
        ::open((made + LockName).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    // Process 4321 with "/r/.new-a1B2c3" gets "/r/4321-a1B2c3". The random part keeps the name
    // apart from a folder left by an earlier process with the same number.
    const QByteArray named
        = root + '/' + QByteArray::number(::getpid()) + '-' + made.mid(made.lastIndexOf('-') + 1);
    if (!lock.valid() || ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0
        || ::rename(made.constData(), named.constData()) != 0) {
        // Kept before the clean-up, whose own calls may change errno.
        session.m_error = errno;
        ::unlink((made + LockName).constData());
        ::rmdir(made.constData());
        return session;
    }
    session.m_path = named;
    // valid() looks at the lock alone, so the session counts as made only from here on.
    session.m_lock = std::move(lock);
    return session;
}

std::vector<AbandonedFolder> TakeAbandonedFolders(const QByteArray &root)
{
    std::vector<AbandonedFolder> folders;
    if (root.isEmpty())
        return folders;
    for (const QByteArray &name : Entries(root)) {
        const QByteArray path = root + '/' + name;
        struct stat info;
        // lstat, so that a link to a folder is passed over and not followed.
        if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode)
            || info.st_uid != ::geteuid())
            continue;
        Descriptor lock(::open((path + LockName).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
        // A running program's lock makes this fail at once instead of waiting. That includes our
        // own session: the file is opened anew here, and flock sets two openings against each
        // other even within one process. A folder without a lock file is passed over too, since
        // the open does not create one.
        if (lock.valid() && ::flock(lock.get(), LOCK_EX | LOCK_NB) == 0)
            folders.push_back({path, std::move(lock)});
    }
    return folders;
}

QByteArray SnapshotName(int number)
{
    // Number 7 gives "000007.snapshot". The zeros make the byte order of Entries the order of the
    // numbers up to 999999; longer numbers are not cut.
    return QByteArray::number(number).rightJustified(6, '0') + SnapshotSuffix;
}

std::vector<QByteArray> SnapshotNames(const QByteArray &folder)
{
    std::vector<QByteArray> names = Entries(folder);
    std::erase_if(names, [](const QByteArray &name) { return !name.endsWith(SnapshotSuffix); });
    return names;
}

void RemoveFolder(const QByteArray &folder, const DiskCalls &calls)
{
    DIR *listing = ::opendir(folder.constData());
    if (listing) {
        // Read directly and not through Entries, which would leave hidden files behind and make
        // rmdir fail. A folder inside cannot be unlinked and so keeps the whole folder in place.
        while (const dirent *entry = ::readdir(listing)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                ::unlink((folder + '/' + entry->d_name).constData());
        }
        ::closedir(listing);
    }
    ::rmdir(folder.constData());
    SyncFolder(FolderOf(folder), calls);
}

} // namespace documents
