// Whole-file reads and crash-safe writes over the POSIX calls.
#include "documents/TextFile.h"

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
#include <fcntl.h>
#include <new>
#include <sys/stat.h>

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

std::string_view LineEndToAdd(std::string_view text)
{
    if (text.ends_with('\n') || text.ends_with('\r'))
        return {};
    return "\r\n";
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
        result.text.resize(size);
    } catch (const std::bad_alloc &) {
        return ReadFailure(QString::fromLatin1(platform::NotEnoughMemoryReason));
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

FileResult WriteTextFile(const QString &path, std::string_view text, const DiskCalls &calls)
{
    const NewContent content{text, LineEndToAdd(text)};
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

void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace documents
