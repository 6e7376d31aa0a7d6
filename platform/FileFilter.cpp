// Qt reads a filter's patterns from the last parentheses of its text, so the patterns shown are
// the ones used.
#include "platform/FileFilter.h"

#include <QRegularExpression>

namespace platform {

namespace {

QString QtPatterns(const QString &patterns)
{
    QStringList result;
    for (QString pattern : patterns.split(';', Qt::SkipEmptyParts)) {
        pattern = pattern.trimmed();
        if (pattern == "*.*")
            pattern = "*";
        if (!pattern.isEmpty())
            result << pattern;
    }
    return result.isEmpty() ? QStringLiteral("*") : result.join(' ');
}

QString QtNameFilter(QString description, const QString &patterns)
{
    static const QRegularExpression trailingPatterns(R"(\s*\([^()]*\)\s*$)");
    description.remove(trailingPatterns);
    description = description.trimmed();
    // Without a description Qt takes the whole text as the patterns.
    if (description.isEmpty())
        return QtPatterns(patterns);
    return description + " (" + QtPatterns(patterns) + ")";
}

} // namespace

QStringList QtNameFilters(const QString &filter)
{
    const QStringList pieces = filter.split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2) {
        if (!pieces[i].isEmpty() || !pieces[i + 1].isEmpty())
            filters << QtNameFilter(pieces[i], pieces[i + 1]);
    }
    return filters;
}

} // namespace platform
