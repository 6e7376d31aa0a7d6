// Listing, reading and setting extended attributes over the Linux xattr calls.
#include "documents/ExtendedAttributes.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace documents {

namespace {

// Runs a size-then-fill xattr call until the value fits; nullopt on failure, with errno set.
template<typename Call>
std::optional<std::string> Sized(Call call)
{
    for (;;) {
        const ssize_t size = call(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        std::string value(static_cast<std::size_t>(size), '\0');
        const ssize_t got = call(value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return value;
        }
        if (errno != ERANGE) // it grew in between
            return std::nullopt;
    }
}

// A file system without extended attributes lists none.
std::optional<std::vector<std::string>> Names(const std::optional<std::string> &list)
{
    if (!list)
        return errno == ENOTSUP ? std::optional(std::vector<std::string>{}) : std::nullopt;
    std::vector<std::string> names;
    for (std::size_t start = 0; start < list->size();) {
        const std::size_t end = list->find('\0', start);
        names.emplace_back(list->substr(start, end - start));
        start = end == std::string::npos ? list->size() : end + 1;
    }
    return names;
}

bool Contains(const std::vector<std::string> &names, const std::string &name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

bool CopyExtendedAttributes(const QByteArray &path, int fd, const DiskCalls &calls)
{
    const char *file = path.constData();
    const auto wanted = Names(
        Sized([file](char *list, std::size_t size) { return ::listxattr(file, list, size); }));
    // The new file may have got attributes of its own, such as an ACL inherited from the folder.
    const auto present
        = Names(Sized([fd](char *list, std::size_t size) { return ::flistxattr(fd, list, size); }));
    if (!wanted || !present)
        return false;
    for (const std::string &name : *wanted) {
        const char *key = name.c_str();
        const auto value = Sized([file, key](char *buffer, std::size_t size) {
            return ::getxattr(file, key, buffer, size);
        });
        if (!value)
            return false;
        const auto current = Sized([fd, key](char *buffer, std::size_t size) {
            return ::fgetxattr(fd, key, buffer, size);
        });
        if (current != value && calls.setAttribute(fd, key, value->data(), value->size()) != 0)
            return false;
    }
    for (const std::string &name : *present) {
        if (!Contains(*wanted, name) && ::fremovexattr(fd, name.c_str()) != 0)
            return false;
    }
    return true;
}

} // namespace documents
