// The filter strings of the file dialogs in Qt's form, and what Qt then matches with them.
#include "platform/FileFilter.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks how bar-separated filter strings, in which descriptions and patterns alternate, become Qt
// name filters, and then which files those filters match. The first test compares converted lists
// from a table; the second takes the patterns back out of the converted filters and runs them
// through QDir on real files.
struct FilterCase
{
    const char *name;
    QString filter;
    QStringList expected;
};

TEST(FileFilter, GivesOneQtFilterPerDescriptionAndPattern)
{
    const std::vector<FilterCase> cases = {
        {"text files, then everything",
         "Text Files (*.txt)|*.txt|All Files (*.*)|*.*|",
         {"Text Files (*.txt)", "All Files (*)"}},
        {"a project list", "Project Files (*.tvp)|*.tvp|", {"Project Files (*.tvp)"}},
        {"no final bar", "Text Files (*.txt)|*.txt", {"Text Files (*.txt)"}},
        {"several patterns", "Web Pages|*.htm;*.html|", {"Web Pages (*.htm *.html)"}},
        {"a description whose shown patterns differ from the real ones",
         "Pages (*.htm)|*.html|",
         {"Pages (*.html)"}},
        {"no description", "|*.txt|", {"*.txt"}},
        {"a description without its pattern is left out", "A|*.a|B", {"A (*.a)"}},
        {"nothing", "", {}},
    };
    for (const FilterCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::QtNameFilters(c.filter), c.expected);
    }
}

// What the dialog shows is what QDir matches with the same patterns.
TEST(FileFilter, AllFilesMatchesNamesWithoutADot)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const QString name : {"notes.txt", "README", "page.html"}) {
        // Only the names matter, so each file stays empty and is closed at the end of its turn.
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QStringList filters = platform::QtNameFilters("Text (*.txt)|*.txt|All Files (*.*)|*.*|");
    const auto matching = [&](const QString &filter) {
        // Takes what follows the last parenthesis and drops the closing one: "Text (*.txt)" gives
        // "*.txt". Several patterns would be separated by spaces.
        const QString patterns = filter.section('(', -1).chopped(1);
        return QDir(folder.path()).entryList(patterns.split(' '), QDir::Files, QDir::Name);
    };
    EXPECT_EQ(matching(filters[0]), QStringList{"notes.txt"});
    // README has no dot, so the pattern *.* would miss it in QDir; the converted * finds it. It
    // sorts first because capitals come before small letters.
    EXPECT_EQ(matching(filters[1]), (QStringList{"README", "notes.txt", "page.html"}));
}

} // namespace
