// Reading a file's identity with one stat.
#include "documents/FileIdentity.h"

#include <QFile>
#include <sys/stat.h>

namespace documents {

FileIdentity IdentityFromStat(const struct stat &info)
{
    // Seconds and nanoseconds become one number: 5 s and 20 ns give 5000000020. The cast comes
    // before the multiplication, so that it is done in 64 bits.
    return {true,
            static_cast<std::uint64_t>(info.st_dev),
            static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::int64_t>(info.st_size),
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

FileIdentity IdentityOf(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return IdentityFromStat(info);
}

DiskChange CompareIdentity(const FileIdentity &remembered, const FileIdentity &now)
{
    // Two missing files are equal, so a new document's unsaved path counts as unchanged. A file
    // that has appeared since is Changed.
    if (remembered == now)
        return DiskChange::None;
    return remembered.existed && !now.existed ? DiskChange::Removed : DiskChange::Changed;
}

} // namespace documents
