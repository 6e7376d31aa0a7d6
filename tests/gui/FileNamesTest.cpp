// Names whose bytes are not UTF-8: refused with a message, never opened as a missing file.
#include "documents/FileNames.h"
#include "DocumentsFixture.h"
#include "documents/ProjectListFile.h"
#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"

#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace {

TEST(FileNamesTest, BytesThatAreNotUtf8GiveNoPath)
{
    const std::pair<const char *, std::optional<QString>> cases[] = {
        {"dir/a.txt", "dir/a.txt"},
        {"caf\xC3\xA9.txt", QString::fromUtf8("café.txt")},
        {"caf\xE9.txt", std::nullopt},      // Latin-1
        {"caf\xC3", std::nullopt},          // cut short
        {"\xC0\xAF.txt", std::nullopt},     // an overlong "/"
        {"\xED\xA0\x80.txt", std::nullopt}, // a surrogate
    };
    for (const auto &[bytes, path] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(documents::PathFromNameBytes(bytes), path);
    }
}

class ProjectEntryNamesTest : public DocumentsFixture
{
protected:
    // Qt neither lists nor removes a name that is not UTF-8, so the folder could not go.
    void TearDown() override
    {
        for (const QByteArray &path : m_byteNamed)
            ::unlink(path.constData());
    }

    // A file whose name is the bytes as given, whatever they are.
    void CreateNamed(const QByteArray &name)
    {
        const QByteArray path = QFile::encodeName(folder.path()) + '/' + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        m_byteNamed.push_back(path);
        ASSERT_EQ(::write(fd, "old", 3), 3);
        ::close(fd);
    }

private:
    std::vector<QByteArray> m_byteNamed;
};

TEST_F(ProjectEntryNamesTest, AnEntryNamingAFileOnlyByItsBytesIsRefused)
{
    CreateNamed("caf\xE9.txt");                                // named in Latin-1
    WriteBytes(PathOf(QString::fromUtf8("naïve.txt")), "utf"); // named in UTF-8
    const QString latin1 = PathOf(QString::fromUtf8("café.txt"));
    const QString utf8 = PathOf(QString::fromUtf8("naïve.txt"));
    const QString missing = PathOf(QString::fromUtf8("ünknown.txt"));

    documents::OpenProjectFiles(*workspace, {latin1, utf8, missing});

    std::vector<std::pair<QString, std::string>> opened;
    for (documents::frmChild *window : workspace->Documents())
        opened.emplace_back(window->Caption(), window->txtEdit().Document().Text());
    EXPECT_EQ(opened, (std::vector<std::pair<QString, std::string>>{{utf8, "utf"}, {missing, ""}}));
    ASSERT_EQ(system.messages.size(), 1u);
    EXPECT_EQ(system.messages[0].text,
              QString("Could not open \"%1\": its name is not valid UTF-8").arg(latin1));
    EXPECT_EQ(system.messages[0].title, "Open File");
    EXPECT_EQ(system.messages[0].style, 48);
}

} // namespace
