// The POSIX calls under the text file reader and writer: owned descriptors, errno texts, and
// writes and flushes whose failures are given as errno.
#pragma once

#include "documents/DiskCalls.h"

#include <QByteArray>
#include <QString>
#include <string_view>
#include <unistd.h>

namespace documents {

// Reads and writes above 2 GiB are cut short by the kernel anyway; loop in pieces below that.
inline constexpr std::size_t LargestTransfer = std::size_t{1} << 30;

// The system's text for an errno: "No space left on device".
QString Reason(int error);

class Descriptor final
{
public:
    explicit Descriptor(int fd = -1)
        : m_fd(fd)
    {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    Descriptor(Descriptor &&other) noexcept
        : m_fd(other.m_fd)
    {
        other.m_fd = -1;
    }
    Descriptor &operator=(Descriptor &&other) noexcept;
    ~Descriptor();
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closing can be the first report of a failed write (quota, network file systems).
    int Close();

private:
    int m_fd;
};

// The bytes of a save, written as one: the byte order mark (or nothing), the document's bytes
// where they stand, and the line break added after them (or nothing).
struct NewContent
{
    std::string_view mark;
    std::string_view text;
    std::string_view lineEnd;
    off_t size() const { return static_cast<off_t>(mark.size() + text.size() + lineEnd.size()); }
};

// Gives the errno of the failure, or 0 when every byte was written at the descriptor's offset.
int WriteAll(int fd, std::string_view bytes, const DiskCalls &calls);

// Writes bytes [from, to) of the content at the same offsets of the file.
int WriteSpan(int fd, const NewContent &content, off_t from, off_t to, const DiskCalls &calls);

// fsync, then close: gives the errno of the failure, or 0 once the bytes are on disk.
int Flush(Descriptor &fd, const DiskCalls &calls);

// Makes the folder's entries durable, so that a created or renamed name survives a power loss.
int SyncFolder(const QByteArray &folder, const DiskCalls &calls);

QByteArray FolderOf(const QByteArray &path);

// Creates the folder and those above it that are missing, each 0700 (narrowed by the umask).
void MakeFolders(const QByteArray &path);

} // namespace documents
