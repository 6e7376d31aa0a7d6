// The copy of the old bytes behind an in-place save: where it goes, how it is made whole, put
// back and found again after a crash.
#include "documents/SaveBackup.h"

#include <QFile>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>

namespace documents {

namespace {

struct CopyPlace
{
    QByteArray folder; // empty where there is no such place
    QByteArray namePrefix;
    bool madeOnDemand = false;
};

QByteArray CacheFolder()
{
    const char *cache = std::getenv("XDG_CACHE_HOME");
    const char *home = std::getenv("HOME");
    if (cache && cache[0] == '/')
        return QByteArray(cache) + "/tavelin";
    if (home && home[0] == '/')
        return QByteArray(home) + "/.cache/tavelin";
    return {};
}

// Copies in the cache folder of files from many folders are told apart by a hash of the whole
// path; the name after it is for the reader.
QByteArray PathHash(const QByteArray &path)
{
    std::uint64_t hash = 14695981039346656037ull; // 64-bit FNV-1a
    for (const char byte : path)
        hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ull;
    return QByteArray::number(static_cast<qulonglong>(hash), 16).rightJustified(16, '0');
}

// A copy has one of a few fixed names in each place, the first that is free, so that an open
// finds the copies without reading the folder: it looks up names until one is missing (a failed
// lookup in a folder of thousands of files costs about 9 us). A file whose copies take every
// name is not rewritten in place until some are removed.
constexpr int CopiesInOnePlace = 9;

QByteArray CopyName(const CopyPlace &place, int slot)
{
    return place.folder + '/' + place.namePrefix + QByteArray::number(slot + 1);
}

// A copy is made with its owner's read bit clear and gets it only once it is whole and on disk,
// so that a copy cut short by a crash is never offered as the old content.
constexpr mode_t IncompleteMode = S_IWUSR;
constexpr mode_t WholeMode = S_IRUSR | S_IWUSR;

std::array<CopyPlace, 2> CopyPlaces(const SaveTarget &target)
{
    const QByteArray stem = SideFileStem(target.name);
    const QByteArray cache = CacheFolder();
    return {CopyPlace{target.folder, stem + "copy-"},
            CopyPlace{cache, PathHash(target.path()) + '-' + stem.mid(1) + "copy-", true}};
}

// Whether another user's files hold any of the place's names, which only he can free.
bool TakenByOthers(const CopyPlace &place)
{
    for (int slot = 0; slot < CopiesInOnePlace; ++slot) {
        struct stat info;
        if (::lstat(CopyName(place, slot).constData(), &info) == 0 && info.st_uid != ::geteuid())
            return true;
    }
    return false;
}

// Why the cache folder took no copy either, said after the names beside the file.
QString CacheOutcome(const CopyPlace &place, int error)
{
    if (place.folder.isEmpty())
        return QStringLiteral(", and there is no cache folder (neither XDG_CACHE_HOME nor HOME "
                              "names one)");
    const QString folder = QFile::decodeName(place.folder);
    if (error == EEXIST)
        return QStringLiteral(", and those in the cache folder \"%1\" are taken too").arg(folder);
    return QStringLiteral(", and the cache folder \"%1\" took none: %2").arg(folder, Reason(error));
}

// Copies from the start of one file to the start of the other, up to the end of from; gives
// errno or 0, and the number of bytes copied.
int CopyBytes(int from, int to, off_t &copied, const DiskCalls &calls)
{
    std::array<char, 1 << 16> buffer;
    copied = 0;
    if (::lseek(to, 0, SEEK_SET) < 0)
        return errno;
    for (;;) {
        const ssize_t got = ::pread(from, buffer.data(), buffer.size(), copied);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 ? errno : 0;
        if (const int error
            = WriteAll(to, std::string_view(buffer.data(), static_cast<std::size_t>(got)), calls))
            return error;
        copied += got;
    }
}

int MakeWhole(
    LockedFile &copy, int from, off_t &size, const CopyPlace &place, const DiskCalls &calls)
{
    if (const int error = CopyBytes(from, copy.fd.get(), size, calls))
        return error;
    if (calls.fsync(copy.fd.get()) != 0 || ::fchmod(copy.fd.get(), WholeMode) != 0
        || calls.fsync(copy.fd.get()) != 0)
        return errno;
    // EINVAL: a file system whose folders have nothing to flush.
    const int error = SyncFolder(place.folder, calls);
    return error == EINVAL ? 0 : error;
}

} // namespace

SaveBackup::SaveBackup(Descriptor fd, QByteArray path, off_t size, int error, QString blocked)
    : m_fd(std::move(fd))
    , m_path(std::move(path))
    , m_size(size)
    , m_error(error)
    , m_blocked(std::move(blocked))
{}

SaveBackup SaveBackup::Make(const SaveTarget &target, int fd, const DiskCalls &calls)
{
    int error = ENOENT;
    QString blocked;
    for (const CopyPlace &place : CopyPlaces(target)) {
        if (!place.folder.isEmpty()) {
            if (place.madeOnDemand)
                MakeFolders(place.folder);
            LockedFile copy = CreateLockedFile([&place](int slot) { return CopyName(place, slot); },
                                               CopiesInOnePlace,
                                               IncompleteMode);
            off_t size = 0;
            error = copy.error ? copy.error : MakeWhole(copy, fd, size, place, calls);
            if (!error)
                return SaveBackup(std::move(copy.fd), copy.path, size, 0);
            if (copy.fd.valid())
                ::unlink(copy.path.constData());
        }
        if (!blocked.isEmpty())
            blocked += CacheOutcome(place, error);
        else if (error == EEXIST && !place.madeOnDemand && TakenByOthers(place))
            blocked = QStringLiteral("The names for a copy of its old content beside it (\"%1\" "
                                     "to \"-%2\") are taken by files that are not ours")
                          .arg(QFile::decodeName(CopyName(place, 0)))
                          .arg(CopiesInOnePlace);
    }
    if (!blocked.isEmpty())
        blocked += QStringLiteral(", so the file was left as it was");
    return SaveBackup(Descriptor(), {}, 0, error, blocked);
}

int SaveBackup::Restore(int fd, bool overwritten, const DiskCalls &calls)
{
    off_t copied = 0;
    if (overwritten) {
        if (const int error = CopyBytes(m_fd.get(), fd, copied, calls))
            return error;
    }
    if (calls.truncate(fd, m_size) != 0)
        return errno;
    return calls.fsync(fd) == 0 ? 0 : errno;
}

void SaveBackup::Remove(const DiskCalls &calls)
{
    ::unlink(m_path.constData());
    SyncFolder(FolderOf(m_path), calls);
    m_fd = Descriptor();
}

QStringList InterruptedSaveCopies(const QString &path)
{
    QStringList copies;
    const SaveTarget target = ResolveSaveTarget(QFile::encodeName(path));
    if (target.error)
        return copies;
    for (const CopyPlace &place : CopyPlaces(target)) {
        for (int slot = 0; !place.folder.isEmpty() && slot < CopiesInOnePlace; ++slot) {
            struct stat info;
            if (::lstat(CopyName(place, slot).constData(), &info) != 0)
                break;
            const Descriptor fd = TakeUnheld(CopyName(place, slot), O_RDONLY);
            if (fd.valid() && ::fstat(fd.get(), &info) == 0 && (info.st_mode & S_IRUSR))
                copies << QFile::decodeName(CopyName(place, slot));
        }
    }
    return copies;
}

void RemoveIncompleteCopies(const SaveTarget &target)
{
    for (const CopyPlace &place : CopyPlaces(target)) {
        for (int slot = 0; !place.folder.isEmpty() && slot < CopiesInOnePlace; ++slot) {
            // Unlinked while the lock is held, so that no save can take the copy in between.
            const Descriptor fd = TakeUnheld(CopyName(place, slot), O_WRONLY);
            struct stat info;
            if (fd.valid() && ::fstat(fd.get(), &info) == 0 && !(info.st_mode & S_IRUSR))
                ::unlink(CopyName(place, slot).constData());
        }
    }
}

} // namespace documents
