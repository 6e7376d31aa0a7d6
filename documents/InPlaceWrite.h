// Rewriting a file where it is, for a file that a rename would part from its other names, its
// owner, its group or its attributes, or whose folder takes no new file.
#pragma once

#include "documents/PosixFile.h"
#include "documents/SideFiles.h"
#include "documents/TextFile.h"

namespace documents {

// Only for a file that exists and may be written. A copy of its old bytes is on disk before the
// first of them is overwritten; any failure puts them back, and the copy goes once the new or
// the old content is on disk again. Where even that fails, the message names the copy.
FileResult
WriteInPlace(const SaveTarget &target, const NewContent &content, const DiskCalls &calls);

} // namespace documents
