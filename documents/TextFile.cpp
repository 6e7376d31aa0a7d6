// Whole-file reads and crash-safe writes over the POSIX calls.
#include "documents/TextFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <random>
#include <string_view>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace documents {

namespace {

// Reads and writes above 2 GiB are cut short by the kernel anyway; loop in pieces below that.
constexpr std::size_t LargestTransfer = std::size_t{1} << 30;

QString Reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

FileResult Failure(int error)
{
    return {false, Reason(error)};
}

ReadResult ReadFailure(const QString &reason)
{
    return {false, {}, reason};
}

class Descriptor final
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closing can be the first report of a failed write (quota, network file systems).
    int Close()
    {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

std::string_view LineEndToAdd(const std::string &text)
{
    if (text.ends_with('\n') || text.ends_with('\r'))
        return {};
    return "\r\n";
}

// Gives the errno of the failure, or 0 when every byte was written.
int WriteAll(int fd, std::string_view bytes, const DiskCalls &calls)
{
    while (!bytes.empty()) {
        const ssize_t written
            = calls.write(fd, bytes.data(), std::min(bytes.size(), LargestTransfer));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

int WriteContent(int fd, const std::string &text, const DiskCalls &calls)
{
    if (const int error = WriteAll(fd, text, calls))
        return error;
    return WriteAll(fd, LineEndToAdd(text), calls);
}

// Gives the errno of the failure, or 0 once the bytes are on disk.
int Flush(Descriptor &fd, const DiskCalls &calls)
{
    if (calls.fsync(fd.get()) != 0)
        return errno;
    return fd.Close() == 0 ? 0 : errno;
}

// A symbolic link is followed, so that the file it names is replaced and the link stays.
QByteArray ResolvedTarget(const QByteArray &path)
{
    struct stat link;
    if (::lstat(path.constData(), &link) != 0 || !S_ISLNK(link.st_mode))
        return path;
    char *resolved = ::realpath(path.constData(), nullptr);
    if (!resolved)
        return path;
    QByteArray target(resolved);
    std::free(resolved);
    return target;
}

QByteArray FolderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

struct Temporary
{
    QByteArray path;
    int fd = -1;
    int error = 0;
};

// ".name.tavelin-XXXXXX" beside the target; mode is narrowed by the umask, as for any new file.
Temporary CreateTemporary(const QByteArray &target, mode_t mode)
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const qsizetype slash = target.lastIndexOf('/');
    // A name near the file system's limit still leaves room for the prefix and suffix.
    const QByteArray stem
        = target.left(slash + 1) + '.' + target.mid(slash + 1).left(200) + ".tavelin-";
    std::random_device entropy;
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof Letters) - 2);
    Temporary temporary;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary.path = stem;
        for (int i = 0; i < 6; ++i)
            temporary.path += Letters[pick(entropy)];
        temporary.fd
            = ::open(temporary.path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        temporary.error = temporary.fd < 0 ? errno : 0;
        if (temporary.error != EEXIST)
            break;
    }
    return temporary;
}

void SyncFolder(const QByteArray &folder)
{
    Descriptor fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid())
        ::fsync(fd.get());
}

// Gives the errno that a write of size bytes from the start would meet, or 0. The file's length
// and bytes stay as they are.
int ReserveSpace(int fd, off_t size)
{
    rlimit limit;
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
        && static_cast<rlim_t>(size) > limit.rlim_cur)
        return EFBIG;
    if (size > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP)
        return errno;
    return 0;
}

// Only for a file that exists and is writable. Nothing of it changes until the space for the
// new bytes is reserved, so a full disk or the file-size limit leaves it as it was.
FileResult WriteInPlace(const QByteArray &target, const std::string &text, const DiskCalls &calls)
{
    Descriptor fd(::open(target.constData(), O_WRONLY | O_CLOEXEC));
    if (!fd.valid())
        return Failure(errno);
    const off_t size = static_cast<off_t>(text.size() + LineEndToAdd(text).size());
    if (const int error = ReserveSpace(fd.get(), size))
        return Failure(error);
    int error = WriteContent(fd.get(), text, calls);
    if (!error && ::ftruncate(fd.get(), size) != 0)
        error = errno;
    if (!error)
        error = Flush(fd, calls);
    if (error)
        return {false, Reason(error) + QStringLiteral(" (the file may now be incomplete)")};
    return {};
}

// The group is kept where we may set it; where we may not, the caller rewrites in place.
bool MatchOldFile(int fd, const struct stat &old)
{
    struct stat created;
    if (::fstat(fd, &created) != 0 || ::fchmod(fd, old.st_mode & 07777) != 0)
        return false;
    return created.st_gid == old.st_gid || ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
}

FileResult ReplaceThroughTemporary(const QByteArray &target,
                                   const Temporary &temporary,
                                   const std::string &text,
                                   const DiskCalls &calls)
{
    Descriptor fd(temporary.fd);
    int error = WriteContent(fd.get(), text, calls);
    if (!error)
        error = Flush(fd, calls);
    if (!error && ::rename(temporary.path.constData(), target.constData()) != 0)
        error = errno;
    if (error) {
        ::unlink(temporary.path.constData());
        return Failure(error);
    }
    SyncFolder(FolderOf(target));
    return {};
}

// A large file's bytes are faulted in 2 MB pages where the system allows it: a 50 MB read takes a
// fraction of the time it takes in 4 KB pages. Only advice; without it the read is the same.
void AskForHugePages(std::string &text)
{
    constexpr std::uintptr_t HugePage = std::uintptr_t{2} << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(text.data());
    const std::uintptr_t first = (begin + HugePage - 1) & ~(HugePage - 1);
    const std::uintptr_t last = (begin + text.capacity()) & ~(HugePage - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
}

} // namespace

ReadResult ReadTextFile(const QString &path)
{
    // Non-blocking, so that a named pipe is refused below instead of waiting for a writer.
    Descriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid())
        return errno == ENOENT ? ReadResult{} : ReadFailure(Reason(errno));
    struct stat info;
    if (::fstat(fd.get(), &info) != 0)
        return ReadFailure(Reason(errno));
    if (S_ISDIR(info.st_mode))
        return ReadFailure(Reason(EISDIR));
    if (!S_ISREG(info.st_mode))
        return ReadFailure(QStringLiteral("It is not a regular file"));
    if (info.st_size > LargestTextFile)
        return ReadFailure(QStringLiteral("It is 2 GB or larger, more than a document can hold"));

    ReadResult result;
    try {
        result.text.reserve(static_cast<std::size_t>(info.st_size));
        AskForHugePages(result.text);
        result.text.resize(static_cast<std::size_t>(info.st_size));
    } catch (const std::bad_alloc &) {
        return ReadFailure(Reason(ENOMEM));
    }
    std::size_t done = 0;
    while (done < result.text.size()) {
        const ssize_t got = ::read(fd.get(),
                                   result.text.data() + done,
                                   std::min(result.text.size() - done, LargestTransfer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return ReadFailure(Reason(errno));
        if (got == 0)
            break; // it shrank while being read
        done += static_cast<std::size_t>(got);
    }
    result.text.resize(done);
    return result;
}

FileResult WriteTextFile(const QString &path, const std::string &text, const DiskCalls &calls)
{
    const QByteArray target = ResolvedTarget(QFile::encodeName(path));
    struct stat old;
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (!exists && errno != ENOENT)
        return Failure(errno);
    if (exists && S_ISDIR(old.st_mode))
        return Failure(EISDIR);
    if (exists && !S_ISREG(old.st_mode))
        return {false, QStringLiteral("It is not a regular file")};
    // A rename would replace a read-only file that its folder lets us replace: ask the file.
    if (exists && ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        return Failure(errno);
    if (exists && (old.st_uid != ::geteuid() || old.st_nlink > 1))
        return WriteInPlace(target, text, calls);

    const Temporary temporary = CreateTemporary(target, exists ? S_IRUSR | S_IWUSR : 0666);
    if (temporary.fd < 0)
        return exists ? WriteInPlace(target, text, calls) : Failure(temporary.error);
    if (exists && !MatchOldFile(temporary.fd, old)) {
        ::close(temporary.fd);
        ::unlink(temporary.path.constData());
        return WriteInPlace(target, text, calls);
    }
    return ReplaceThroughTemporary(target, temporary, text, calls);
}

void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace documents
