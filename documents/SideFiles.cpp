// Resolving a save's target, and creating, finding and removing the files beside it.
#include "documents/SideFiles.h"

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

} // namespace

QByteArray SaveTarget::path() const
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

SaveTarget ResolveSaveTarget(const QByteArray &path)
{
    SaveTarget target;
    QByteArray current = path;
    for (int followed = 0;; ++followed) {
        struct stat info;
        if (::lstat(current.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            break;
        char link[PATH_MAX];
        const ssize_t length = ::readlink(current.constData(), link, sizeof link);
        if (followed == MostLinksFollowed || length < 0 || length == sizeof link) {
            target.error = followed == MostLinksFollowed ? ELOOP
                           : length < 0                  ? errno
                                                         : ENAMETOOLONG;
            return target;
        }
        const QByteArray destination(link, length);
        current = destination.startsWith('/') ? destination : FolderOf(current) + '/' + destination;
    }
    target.name = current.mid(current.lastIndexOf('/') + 1);
    char *folder = ::realpath(FolderOf(current).constData(), nullptr);
    if (!folder) {
        target.error = errno;
        return target;
    }
    target.folder = folder;
    std::free(folder);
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
