// The in-place save: growth first, then the old bytes overwritten, behind a copy of them.
#include "documents/InPlaceWrite.h"

#include "documents/SaveBackup.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace documents {

namespace {

// The bytes beyond the old end go first and are flushed, so that a full disk, a quota or the
// file-size limit is met while the old bytes are still whole: space that fallocate claims to
// reserve is not always there (EOPNOTSUPP on ext2, emulations on network file systems).
int Rewrite(
    int fd, const NewContent &content, off_t oldSize, bool &overwritten, const DiskCalls &calls)
{
    const off_t newSize = content.size();
    if (newSize > oldSize) {
        if (const int error = WriteSpan(fd, content, oldSize, newSize, calls))
            return error;
        if (calls.fsync(fd) != 0)
            return errno;
    }
    overwritten = true;
    if (const int error = WriteSpan(fd, content, 0, std::min(oldSize, newSize), calls))
        return error;
    if (newSize < oldSize && calls.truncate(fd, newSize) != 0)
        return errno;
    return calls.fsync(fd) == 0 ? 0 : errno;
}

} // namespace

FileResult WriteInPlace(const SaveTarget &target, const NewContent &content, const DiskCalls &calls)
{
    // Read as well: the old bytes are copied before they are overwritten. The name was no link
    // when it was resolved; one swapped in since is not followed.
    Descriptor fd(::open(target.path().constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    struct stat old;
    if (!fd.valid() || ::fstat(fd.get(), &old) != 0)
        return {false, Reason(errno)};
    SaveBackup backup = SaveBackup::Make(target, fd.get(), calls);
    if (!backup.valid() && !backup.blocked().isEmpty())
        return {false, backup.blocked()};
    if (!backup.valid() && backup.error() == EEXIST) {
        return {false,
                QStringLiteral("The copies of its old content that interrupted saves left must be "
                               "removed first")};
    }
    if (!backup.valid()) {
        return {false,
                Reason(backup.error())
                    + QStringLiteral(" (no copy of the old content could be kept, so the file "
                                     "was left as it was)")};
    }
    bool overwritten = false;
    const int error = Rewrite(fd.get(), content, old.st_size, overwritten, calls);
    if (!error) {
        backup.Remove(calls);
        return {};
    }
    if (backup.Restore(fd.get(), overwritten, calls) == 0) {
        backup.Remove(calls);
        return {false, Reason(error)};
    }
    return {false,
            QStringLiteral("%1 (the file may now be incomplete; its old content is kept in \"%2\")")
                .arg(Reason(error), QFile::decodeName(backup.path()))};
}

} // namespace documents
