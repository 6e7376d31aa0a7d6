// Descriptors, errno texts and complete writes over the POSIX calls.
#include "documents/PosixFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace documents {

QString Reason(int error)
{
    // strerror answers in the locale's encoding, which need not be UTF-8.
    return QString::fromLocal8Bit(std::strerror(error));
}

Descriptor &Descriptor::operator=(Descriptor &&other) noexcept
{
    // Without this test a move onto itself would close the descriptor and keep nothing.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

Descriptor::~Descriptor()
{
    // A failed close goes unnoticed here; whoever must know of it calls Close() first, as Flush
    // does.
    if (m_fd >= 0)
        ::close(m_fd);
}

int Descriptor::Close()
{
    const int result = ::close(m_fd);
    // Given up even when close fails: a second close could hit the same number, reused by another
    // thread by then. The assignment leaves errno as close set it.
    m_fd = -1;
    return result;
}

int WriteAll(int fd, std::string_view bytes, const DiskCalls &calls)
{
    while (!bytes.empty()) {
        // A write may take fewer bytes than asked; the loop goes on with what is left.
        const ssize_t written
            = calls.write(fd, bytes.data(), std::min(bytes.size(), LargestTransfer));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        // No errno comes with a count of zero, so one is chosen; going on could loop forever.
        if (written == 0)
            return ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

int WriteSpan(int fd, const NewContent &content, off_t from, off_t to, const DiskCalls &calls)
{
    if (from >= to)
        return 0;
    if (::lseek(fd, from, SEEK_SET) < 0)
        return errno;
    // start is the piece's offset in the joined content. With pieces of 3, 10 and 2 bytes and the
    // span [8, 15), the mark is passed over, the text gives substr(5, 5) and the line end
    // substr(0, 2). The parts adjoin, so the one lseek above serves them all.
    off_t start = 0;
    for (const std::string_view piece : {content.mark, content.text, content.lineEnd}) {
        const off_t end = start + static_cast<off_t>(piece.size());
        const off_t low = std::max(from, start);
        const off_t high = std::min(to, end);
        if (low < high) {
            const std::string_view part = piece.substr(static_cast<std::size_t>(low - start),
                                                       static_cast<std::size_t>(high - low));
            if (const int error = WriteAll(fd, part, calls))
                return error;
        }
        start = end;
    }
    return 0;
}

int Flush(Descriptor &fd, const DiskCalls &calls)
{
    // On failure the descriptor stays open and its owner's destructor closes it.
    if (calls.fsync(fd.get()) != 0)
        return errno;
    return fd.Close() == 0 ? 0 : errno;
}

int SyncFolder(const QByteArray &folder, const DiskCalls &calls)
{
    Descriptor fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid())
        return errno;
    return calls.fsync(fd.get()) == 0 ? 0 : errno;
}

QByteArray FolderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    // "/a/b" gives "/a", "/a" gives "/", and a bare "a" gave "." above.
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

void MakeFolders(const QByteArray &path)
{
    // The search starts at 1 to pass the root's slash: "/a/b/c" makes "/a", then "/a/b", and the
    // last call the whole. Failures, an existing folder among them, are left for the caller to
    // meet when it opens the path.
    for (qsizetype slash = path.indexOf('/', 1); slash > 0; slash = path.indexOf('/', slash + 1))
        ::mkdir(path.left(slash).constData(), 0700);
    ::mkdir(path.constData(), 0700);
}

} // namespace documents
