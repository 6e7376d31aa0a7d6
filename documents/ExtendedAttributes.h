// Extended attributes carried from an old file to the new one that replaces it: the access ACL
// (system.posix_acl_access), user.* and whatever else the caller may read and set.
#pragma once

#include "documents/DiskCalls.h"

#include <QByteArray>

namespace documents {

// True once fd has exactly the attributes of the file at path, with the same values; false
// where one could not be read, set or removed, and a rename would lose it.
bool CopyExtendedAttributes(const QByteArray &path, int fd, const DiskCalls &calls);

} // namespace documents
