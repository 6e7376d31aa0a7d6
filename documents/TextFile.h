// A document's file, read and written whole, byte for byte (each byte one Windows-1252
// character). A save never destroys the old file: the text goes to a temporary file beside it,
// which replaces the old one only once every byte is on disk.
#pragma once

#include <QString>
#include <cstddef>
#include <functional>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace documents {

// error is the reason alone, for a message that names the file: "No space left on device".
struct FileResult
{
    bool ok = true;
    QString error;
};

struct ReadResult
{
    bool ok = true;
    std::string text;
    QString error;
};

// File lengths are counted in a 32-bit signed integer: anything longer is refused.
inline constexpr long long LargestTextFile = 0x7FFFFFFF;

// The whole file; a path that names no file reads as "". A file that exists but cannot be read
// (a folder, a device, no access, 2 GiB or more, more than the memory left) is an error.
ReadResult ReadTextFile(const QString &path);

// The calls that put bytes on disk, so that tests can play a full disk or a failing flush.
struct DiskCalls
{
    std::function<ssize_t(int fd, const void *buffer, std::size_t count)> write = ::write;
    std::function<int(int fd)> fsync = ::fsync;
};

// Writes the text, then CR LF unless it already ends with a line break (so "" gives CR LF and
// a file that ends with one saves back byte-identical). An existing file keeps its permissions
// and group. It is replaced through a rename, except where that would lose its owner or its
// other hard links or where its folder takes no new file: then it is rewritten in place once
// the space for the new bytes is reserved. On failure no temporary file is left behind.
FileResult WriteTextFile(const QString &path, const std::string &text, const DiskCalls &calls = {});

// A write past the file-size limit then fails with "File too large" instead of ending the
// program. Called once at start.
void IgnoreFileSizeSignal();

} // namespace documents
