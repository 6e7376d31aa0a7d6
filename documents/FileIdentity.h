// What a document remembers of its file when it last read or wrote it, so that a save or a
// return to the window can tell that another program changed, replaced or removed the file.
#pragma once

#include <QString>
#include <cstdint>

struct stat;

namespace documents {

struct FileIdentity
{
    bool existed = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0; // nanoseconds since the epoch
    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

FileIdentity IdentityFromStat(const struct stat &info);
// The file that path names now (links followed); a missing file is !existed. Only a stat.
FileIdentity IdentityOf(const QString &path);

enum class DiskChange { None, Changed, Removed };

// How the file stands now against what was remembered.
DiskChange CompareIdentity(const FileIdentity &remembered, const FileIdentity &now);

} // namespace documents
