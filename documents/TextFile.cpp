// Whole-file reads and crash-safe writes over the POSIX calls.
#include "documents/TextFile.h"

#include "core/Parallel.h"
#include "documents/ExtendedAttributes.h"
#include "documents/InPlaceWrite.h"
#include "documents/PosixFile.h"
#include "documents/SaveBackup.h"
#include "documents/SideFiles.h"
#include "platform/MemoryGuard.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace documents {

namespace {

FileResult Failure(int error)
{
    return {false, Reason(error)};
}

ReadResult ReadFailure(const QString &reason)
{
    return {false, {}, reason, {}};
}

// The group is kept where we may set it, and the attributes where we may carry them over; where
// not, the caller rewrites in place.
bool MatchOldFile(const SaveTarget &target, int fd, const struct stat &old, const DiskCalls &calls)
{
    struct stat created;
    if (::fstat(fd, &created) != 0 || ::fchmod(fd, old.st_mode & 07777) != 0)
        return false;
    if (created.st_gid != old.st_gid && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
        return false;
    return CopyExtendedAttributes(target.path(), fd, calls);
}

FileResult ReplaceThroughTemporary(const SaveTarget &target,
                                   LockedFile &temporary,
                                   const NewContent &content,
                                   const DiskCalls &calls)
{
    const int error = ReplaceWithTemporary(
        temporary,
        target,
        [&](int fd) { return WriteSpan(fd, content, 0, content.size(), calls); },
        calls);
    if (error)
        return Failure(error);
    SyncFolder(target.folder, calls);
    return {};
}

// What a read takes at a time before it scans it.
constexpr std::size_t ScannedStretch = std::size_t{256} << 10;

// Reads [from, from + length) of the file into data; the bytes read, short where the file
// ends sooner; an errno value in error.
std::size_t ReadSpan(int fd, char *data, std::size_t from, std::size_t length, int &error)
{
    std::size_t done = 0;
    while (done < length) {
        const ssize_t got = ::pread(fd,
                                    data + done,
                                    std::min(length - done, LargestTransfer),
                                    static_cast<off_t>(from + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = errno;
            break;
        }
        if (got == 0)
            break; // it shrank while being read
        done += static_cast<std::size_t>(got);
    }
    return done;
}

// Faults the pages of [data, data + size) in on the threads of the read, before the one thread
// of std::string::resize (and then of the gap) writes them: the kernel's zeroing of fresh pages,
// most of the cost of a large read into new memory, then runs side by side. Only advice: where the
// system refuses, resize faults them in as before.
void FaultInSideBySide(char *data, std::size_t size, std::size_t parts)
{
    if (parts < 2)
        return;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t end = begin + size;
    core::RunParts(parts, [&](std::size_t k) {
        const std::uintptr_t from = (begin + size * k / parts + page - 1) & ~(page - 1);
        const std::uintptr_t to = k + 1 == parts
                                      ? end & ~(page - 1)
                                      : (begin + size * (k + 1) / parts + page - 1) & ~(page - 1);
        if (from < to)
            ::madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE);
    });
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
    result.identity = IdentityFromStat(info);
    try {
        // Room beyond the file's bytes becomes the document's room for edits: without it the
        // first keystroke would move the whole text to a larger block.
        const auto size = static_cast<std::size_t>(info.st_size);
        result.text.reserve(size + size / 256 + 4096);
        // The room too: the document writes it once as its gap.
        FaultInSideBySide(result.text.data(), result.text.capacity(), core::PartsFor(size));
        result.text.resize(size);
    } catch (const std::bad_alloc &) {
        return ReadFailure(QString::fromLatin1(platform::NotEnoughMemoryReason));
    }
    // A large file in parts side by side: the copy out of the page cache takes a fraction of
    // the time on one thread, and as many parts as a scan of the text (1 GB: 15-20 ms sooner
    // on screen in eight parts than in four). Each stretch is scanned for its lines as soon as
    // it is in: the scan is done when the read is.
    const std::size_t size = result.text.size();
    const std::string_view text(result.text);
    std::size_t done = 0;
    try {
        core::LineScan scan(size, core::ScanParts(size));
        std::vector<std::size_t> got(scan.Parts(), 0);
        std::vector<int> errors(scan.Parts(), 0);
        core::RunParts(scan.Parts(), [&](std::size_t k) {
            const std::size_t to = scan.PartStart(k + 1);
            for (std::size_t at = scan.PartStart(k); at < to;) {
                const std::size_t length = std::min(ScannedStretch, to - at);
                const std::size_t read
                    = ReadSpan(fd.get(), result.text.data() + at, at, length, errors[k]);
                got[k] += read;
                at += read;
                scan.ScanTo(k, text, at);
                if (read < length)
                    break;
            }
        });
        for (std::size_t k = 0; k < scan.Parts(); ++k) {
            if (errors[k] != 0)
                return ReadFailure(Reason(errors[k]));
            done += got[k];
            if (got[k] < scan.PartStart(k + 1) - scan.PartStart(k))
                break;
        }
        // A file that shrank while read has its lines found again from what was read.
        if (done == size)
            result.lines = std::move(scan).Finish(text);
    } catch (const std::bad_alloc &) {
        return ReadFailure(QString::fromLatin1(platform::NotEnoughMemoryReason));
    }
    result.text.resize(done);
    return result;
}

FileResult WriteTextFile(const QString &path,
                         std::string_view text,
                         const core::TextFormat &format,
                         const DiskCalls &calls)
{
    // The mark is what FileBytes puts before an empty text; the text itself is not copied.
    const std::string mark = core::FileBytes({}, format);
    const NewContent content{mark, text, core::LineBreakToAppend(text, format.lineBreaks)};
    if (content.size() > LargestTextFile)
        return {false, QStringLiteral("It would be 2 GB or larger, too large to be opened again")};
    const SaveTarget target = ResolveSaveTarget(QFile::encodeName(path));
    if (target.error)
        return target.refusal.isEmpty() ? Failure(target.error) : FileResult{false, target.refusal};
    // What crashed saves of this file left that holds nothing it lacks: their temporary files,
    // and copies of the old bytes cut short before the file was touched.
    RemoveStaleTemporaries(target);
    RemoveIncompleteCopies(target);
    struct stat old;
    // The name was no link when it was resolved: one swapped in since is no regular file.
    const bool exists = ::lstat(target.path().constData(), &old) == 0;
    if (!exists && errno != ENOENT)
        return Failure(errno);
    if (exists && S_ISDIR(old.st_mode))
        return Failure(EISDIR);
    if (exists && !S_ISREG(old.st_mode))
        return {false, QStringLiteral("It is not a regular file")};
    // A rename would replace a read-only file that its folder lets us replace: ask the file.
    if (exists && ::faccessat(AT_FDCWD, target.path().constData(), W_OK, AT_EACCESS) != 0)
        return Failure(errno);
    if (exists && (old.st_uid != ::geteuid() || old.st_nlink > 1))
        return WriteInPlace(target, content, calls);

    LockedFile temporary = CreateTemporary(target, exists ? S_IRUSR | S_IWUSR : 0666);
    if (!temporary.fd.valid())
        return exists ? WriteInPlace(target, content, calls) : Failure(temporary.error);
    if (exists && !MatchOldFile(target, temporary.fd.get(), old, calls)) {
        ::unlink(temporary.path.constData());
        temporary.fd = Descriptor();
        return WriteInPlace(target, content, calls);
    }
    return ReplaceThroughTemporary(target, temporary, content, calls);
}

FileResult WriteTextFile(const QString &path, std::string_view text, const DiskCalls &calls)
{
    return WriteTextFile(path, text, core::TextFormat{}, calls);
}

void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace documents
