// The files a save puts beside its file: locked while written, and removed by the next save of
// the file once a crash has left them.
#include "TextFileFixture.h"
#include "documents/TextFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using documents::WriteTextFile;

namespace {

// Another process holding the lock on a file, as a save that is still running does.
class LockHolder final
{
public:
    explicit LockHolder(const QByteArray &path)
    {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(m_release) != 0)
            return;
        m_child = ::fork();
        if (m_child == 0) {
            ::close(m_release[1]); // so that the read below ends when the test closes its end
            const int fd = ::open(path.constData(), O_RDONLY);
            const bool locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
            [[maybe_unused]] const ssize_t told = ::write(ready[1], locked ? "y" : "n", 1);
            char ignored;
            [[maybe_unused]] const ssize_t released = ::read(m_release[0], &ignored, 1);
            ::_exit(0);
        }
        char answer = 'n';
        m_locked = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
        ::close(ready[1]);
        ::close(m_release[0]);
    }
    LockHolder(const LockHolder &) = delete;
    LockHolder &operator=(const LockHolder &) = delete;
    ~LockHolder()
    {
        ::close(m_release[1]);
        ::waitpid(m_child, nullptr, 0);
    }
    bool locked() const { return m_locked; }

private:
    int m_release[2] = {-1, -1};
    pid_t m_child = -1;
    bool m_locked = false;
};

TEST_F(TextFileTest, NextSaveRemovesTheStaleTemporariesOfTheFileAndNothingElse)
{
    struct Entry
    {
        const char *name;
        mode_t mode;
        bool held;
        bool stays;
    } const entries[] = {
        {".a.txt.tavelin-abc123", 0600, false, false}, // a crashed save's temporary
        {".a.txt.tavelin-held00", 0600, true, true},   // a save still running elsewhere
        {".a.txt.tavelin-copy-1", 0600, false, true},  // the old content, for the user
        {".a.txt.tavelin-copy-2", 0200, false, false}, // cut short before the file changed
        {".b.txt.tavelin-abc123", 0600, false, true},  // another file's
        {".a.txt.tavelin-abc", 0600, false, true},     // not a name a save makes
        {"a.txt.tavelin-abc123", 0600, false, true},
    };
    Put(PathOf("a.txt"), "old\r\n");
    std::vector<std::unique_ptr<LockHolder>> holders;
    for (const Entry &entry : entries) {
        Put(PathOf(entry.name), "left\r\n");
        ASSERT_EQ(::chmod(Native(PathOf(entry.name)).constData(), entry.mode), 0);
        if (entry.held) {
            holders.push_back(std::make_unique<LockHolder>(Native(PathOf(entry.name))));
            ASSERT_TRUE(holders.back()->locked());
        }
    }
    ASSERT_EQ(Outcome(WriteTextFile(PathOf("a.txt"), "new")), "ok");
    QStringList expected{"a.txt"};
    for (const Entry &entry : entries) {
        if (entry.stays)
            expected << entry.name;
    }
    expected.sort();
    EXPECT_EQ(Entries(folder.path()), expected);
}

// A second open of the file being written cannot take its lock, as a stale one's can.
TEST_F(TextFileTest, SideFilesAreLockedWhileWritten)
{
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "copy of the old bytes" : "temporary file");
        const QString path = PathOf(inPlace ? "linked.txt" : "a.txt");
        Put(path, "old\r\n");
        if (inPlace) {
            ASSERT_EQ(::link(Native(path).constData(), Native(PathOf("other")).constData()), 0);
        }
        int sideFileWrites = 0;
        int lockedWrites = 0;
        documents::DiskCalls calls;
        calls.write = [&](int fd, const void *buffer, std::size_t count) {
            char name[4096];
            const ssize_t length = ::readlink(
                ("/proc/self/fd/" + std::to_string(fd)).c_str(), name, sizeof name - 1);
            name[std::max<ssize_t>(length, 0)] = '\0';
            if (std::strstr(name, ".tavelin-")) {
                ++sideFileWrites;
                const int second = ::open(name, O_RDONLY);
                lockedWrites += ::flock(second, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
                ::close(second);
            }
            return ::write(fd, buffer, count);
        };
        ASSERT_EQ(Outcome(WriteTextFile(path, "new", calls)), "ok");
        EXPECT_GT(sideFileWrites, 0);
        EXPECT_EQ(lockedWrites, sideFileWrites);
    }
}

} // namespace
