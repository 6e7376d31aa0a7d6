// One fallback list for every control, so that all of them end on the same face.
#include "platform/DialogFont.h"

#include <QStringList>

namespace platform {

QFont DialogFont()
{
    return QFont(QStringList{"MS Sans Serif", "Liberation Sans", "Arial"}, 8);
}

} // namespace platform
