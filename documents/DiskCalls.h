// The calls that put bytes and attributes on disk, so that tests can play a full disk, a failing
// flush, a cut that fails or an attribute that the file system refuses.
#pragma once

#include <cstddef>
#include <functional>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace documents {

struct DiskCalls
{
    std::function<ssize_t(int fd, const void *buffer, std::size_t count)> write = ::write;
    std::function<int(int fd)> fsync = ::fsync;
    // Cuts a file to length bytes (a save that shrinks it, or puts its old content back).
    std::function<int(int fd, off_t length)> truncate = ::ftruncate;
    std::function<int(int fd, const char *name, const void *value, std::size_t size)> setAttribute
        = [](int fd, const char *name, const void *value, std::size_t size) {
              return ::fsetxattr(fd, name, value, size, 0);
          };
};

} // namespace documents
