// Resolving a save's target, and creating, finding and removing the files beside it.
#include "documents/SideFiles.h"

#include <QFile>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>

namespace documents {

namespace {

constexpr char SuffixLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr qsizetype SuffixLength = 6;
// The kernel's own limit on links followed in one path.
constexpr int MostLinksFollowed = 40;

bool SameFile(int fd, const QByteArray &path)
{
    struct stat opened;
    struct stat named;
    return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0
           && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

bool IsSuffix(const char *text)
{
    qsizetype length = 0;
    for (; text[length] != '\0'; ++length) {
        if (length == SuffixLength || !std::strchr(SuffixLetters, text[length]))
            return false;
    }
    return length == SuffixLength;
}

QByteArray NameOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// The kernel's own rule for a link in a sticky folder that everyone may write to, kept whatever
// fs.protected_symlinks says: there another user's planted link would send our save into a file
// of his, or root's into any file.
bool MayFollow(int folder, const struct stat &link)
{
    struct stat info;
    if (::fstat(folder, &info) != 0)
        return false;
    const bool shared = (info.st_mode & S_ISVTX) && (info.st_mode & S_IWOTH);
    return !shared || link.st_uid == ::geteuid() || link.st_uid == info.st_uid;
}

// The folder's absolute path without links, as the kernel reached it.
QByteArray RealPath(int folder)
{
    char path[PATH_MAX];
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(folder);
    const ssize_t length = ::readlink(self.constData(), path, sizeof path);
    if (length == sizeof path)
        errno = ENAMETOOLONG;
    return length > 0 && length < static_cast<ssize_t>(sizeof path) ? QByteArray(path, length)
                                                                    : QByteArray();
}

// Whether the kernel's way through the path ended where ours did: a link changed in between
// could have sent either of them elsewhere.
bool SameEnd(const Descriptor &whole, const SaveTarget &target)
{
    struct stat reached;
    struct stat ours;
    const bool found = ::lstat(target.path().constData(), &ours) == 0;
    if (!whole.valid())
        return !found;
    return found && ::fstat(whole.get(), &reached) == 0 && reached.st_dev == ours.st_dev
           && reached.st_ino == ours.st_ino;
}

// Moves folder and name along the links that name is, to what the last of them names; false,
// with the target's error or refusal set, where one cannot or may not be followed.
bool FollowLastLinks(Descriptor &folder, QByteArray &name, SaveTarget &target)
{
    for (int followed = 0;; ++followed) {
        struct stat link;
        if (!folder.valid()) {
            target.error = errno;
            return false;
        }
        if (::fstatat(folder.get(), name.constData(), &link, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISLNK(link.st_mode))
            return true;
        if (followed == MostLinksFollowed) {
            target.error = ELOOP;
            return false;
        }
        if (!MayFollow(folder.get(), link)) {
            target.error = EACCES;
            target.refusal
                = QStringLiteral("It is reached through the symbolic link \"%1\", which another "
                                 "user owns in a folder that everyone may write to, so it is not "
                                 "followed")
                      .arg(QFile::decodeName(RealPath(folder.get()) + '/' + name));
            return false;
        }
        char destination[PATH_MAX];
        const ssize_t length
            = ::readlinkat(folder.get(), name.constData(), destination, sizeof destination);
        if (length < 0 || length == sizeof destination) {
            target.error = length < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        const QByteArray named(destination, length);
        // A link's relative destination starts from its own folder, as openat's path does.
        folder = Descriptor(
            ::openat(folder.get(), FolderOf(named).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        name = NameOf(named);
    }
}

} // namespace

QByteArray SaveTarget::path() const
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

SaveTarget ResolveSaveTarget(const QByteArray &path)
{
    SaveTarget target;
    // Each folder is opened by the kernel, which follows the links in its path under its own
    // rules (fs.protected_symlinks); the links that the last name leads through are taken one at
    // a time from the folder that holds each, where ours are checked.
    Descriptor folder(::open(FolderOf(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    QByteArray name = NameOf(path);
    if (!FollowLastLinks(folder, name, target))
        return target;
    target.folder = RealPath(folder.get());
    target.name = name;
    if (target.folder.isEmpty()) {
        target.error = errno;
        return target;
    }
    // The kernel follows the whole path once more under its own rules; a missing end (the file
    // a dangling link names) is no refusal.
    const Descriptor whole(::open(path.constData(), O_PATH | O_CLOEXEC));
    if (!whole.valid() && errno != ENOENT) {
        target.error = errno;
    } else if (!SameEnd(whole, target)) {
        target.error = EAGAIN;
        target.refusal = QStringLiteral("Its symbolic links changed while they were followed");
    }
    return target;
}

QByteArray SideFileStem(const QByteArray &name)
{
    return '.' + name.left(200) + ".tavelin-";
}

LockedFile
CreateLockedFile(const std::function<QByteArray(int attempt)> &nameAt, int attempts, mode_t mode)
{
    LockedFile file;
    file.error = EEXIST;
    for (int attempt = 0; attempt < attempts && file.error == EEXIST; ++attempt) {
        file.path = nameAt(attempt);
        file.fd = Descriptor(
            ::open(file.path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        file.error = file.fd.valid() ? 0 : errno;
        if (file.error)
            continue;
        const bool locked = ::flock(file.fd.get(), LOCK_EX | LOCK_NB) == 0;
        if (!locked && errno != EWOULDBLOCK)
            return file;
        // A save cleaning up may have taken it in the moment before the lock and removed it.
        if (locked && SameFile(file.fd.get(), file.path))
            return file;
        file.fd = Descriptor();
        file.error = EEXIST;
    }
    return file;
}

LockedFile CreateTemporary(const SaveTarget &target, mode_t mode)
{
    const QByteArray prefix = target.folder + '/' + SideFileStem(target.name);
    std::random_device entropy;
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof SuffixLetters) - 2);
    const auto named = [&](int) {
        QByteArray path = prefix;
        for (qsizetype i = 0; i < SuffixLength; ++i)
            path += SuffixLetters[pick(entropy)];
        return path;
    };
    return CreateLockedFile(named, 100, mode);
}

int ReplaceWithTemporary(LockedFile &temporary,
                         const SaveTarget &target,
                         const std::function<int(int fd)> &write,
                         const DiskCalls &calls)
{
    // The lock lives on in a second descriptor until the rename, so that no other save takes
    // the flushed and closed file for a stale one.
    const Descriptor lock(::dup(temporary.fd.get()));
    int error = write(temporary.fd.get());
    if (!error)
        error = Flush(temporary.fd, calls);
    if (!error && ::rename(temporary.path.constData(), target.path().constData()) != 0)
        error = errno;
    if (error)
        ::unlink(temporary.path.constData());
    return error;
}

Descriptor TakeUnheld(const QByteArray &path, int flags)
{
    Descriptor fd(::open(path.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info;
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)
        || info.st_uid != ::geteuid() || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0
        || !SameFile(fd.get(), path))
        return Descriptor();
    return fd;
}

// The names are random, so the folder is read; a save costs that, an open does not.
void RemoveStaleTemporaries(const SaveTarget &target)
{
    const QByteArray stem = SideFileStem(target.name);
    DIR *listing = ::opendir(target.folder.constData());
    if (!listing)
        return;
    while (const dirent *entry = ::readdir(listing)) {
        if (std::strncmp(entry->d_name, stem.constData(), stem.size()) != 0
            || !IsSuffix(entry->d_name + stem.size()))
            continue;
        const QByteArray path = target.folder + '/' + entry->d_name;
        // Unlinked while the lock is held, so that no writer can take the file in between.
        const Descriptor held = TakeUnheld(path, O_WRONLY);
        if (held.valid())
            ::unlink(path.constData());
    }
    ::closedir(listing);
}

} // namespace documents
