// What a file manager drops: the local files a drag carries, as names in the system's bytes.
#pragma once

#include <string>
#include <vector>

class QMimeData;

namespace shell {

// The files of the drag's local file URLs, in order, each as the bytes of its name (a name that
// is not UTF-8 stays as it is, for the opening to refuse); empty when it carries none, as a drag
// of text does.
std::vector<std::string> DroppedFileNames(const QMimeData &data);

} // namespace shell
