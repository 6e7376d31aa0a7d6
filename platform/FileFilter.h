// The file dialogs' filter strings in Qt's form.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// "Text Files (*.txt)|*.txt|All Files (*.*)|*.*|" gives {"Text Files (*.txt)", "All Files (*)"}:
// one entry per description and pattern, the patterns (separated by ";") in the parentheses at
// the end of the description, where Qt reads them. "*.*" becomes "*" so that it also matches
// names without a dot, as it does on Windows. A description without its pattern is left out.
QStringList QtNameFilters(const QString &filter);

} // namespace platform
