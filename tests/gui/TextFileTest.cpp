// Whole-file reads and the saves that never lose the old file, with real and injected faults.
#include "documents/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

using documents::DiskCalls;
using documents::ReadTextFile;
using documents::WriteTextFile;

namespace {

const std::string OldBytes = "old line\r\nsecond line\r\n";

class TextFileTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString PathOf(const QString &name) const { return folder.filePath(name); }

    static std::string Bytes(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return "<unreadable>";
        return file.readAll().toStdString();
    }

    static void Put(const QString &path, const std::string &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())),
                  static_cast<qint64>(bytes.size()));
    }

    static QStringList Entries(const QString &path)
    {
        return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                    QDir::Name);
    }

    QTemporaryDir folder;
};

// Runs body in a forked child, so that it may change limits, identity or mounts, and gives the
// text it returned; a child that died says so.
std::string InChild(const std::function<std::string()> &body)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const std::string result = body();
        [[maybe_unused]] const ssize_t written = ::write(channel[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string result;
    char buffer[256];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status))
        return "child died with signal " + std::to_string(WTERMSIG(status));
    return result;
}

std::string Outcome(const documents::FileResult &result)
{
    return result.ok ? "ok" : result.error.toStdString();
}

TEST_F(TextFileTest, ReadGivesEveryByteOrTheReasonItCannot)
{
    std::string allBytes;
    for (int value = 0; value < 256; ++value)
        allBytes += static_cast<char>(value);
    Put(PathOf("all.bin"), allBytes);
    Put(PathOf("empty.txt"), "");
    ASSERT_EQ(::mkfifo(PathOf("pipe").toLocal8Bit().constData(), 0600), 0);
    // Sparse: takes no space, but is longer than a document may be.
    const int huge = ::open(PathOf("huge.txt").toLocal8Bit().constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(huge, 0);
    ASSERT_EQ(::ftruncate(huge, off_t{1} << 31), 0);
    ::close(huge);

    struct Case
    {
        const char *name;
        bool ok;
        std::string text;
        const char *error;
    } const cases[] = {
        {"all.bin", true, allBytes, ""},
        {"empty.txt", true, "", ""},
        {"missing.txt", true, "", ""},
        {"", false, "", "Is a directory"},
        {"pipe", false, "", "It is not a regular file"},
        {"huge.txt", false, "", "It is 2 GB or larger, more than a document can hold"},
        {"all.bin/x", false, "", "Not a directory"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        const documents::ReadResult read = ReadTextFile(PathOf(row.name));
        EXPECT_EQ(read.ok, row.ok);
        EXPECT_EQ(read.text, row.text);
        EXPECT_EQ(read.error.toStdString(), row.error);
    }
}

TEST_F(TextFileTest, LineBreakIsAddedOnlyWhereTheTextHasNone)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", "\r\n"},
        {"abc", "abc\r\n"},
        {"abc\r\n", "abc\r\n"},
        {"abc\n", "abc\n"},
        {"abc\r", "abc\r"},
        {"a\r\nb", "a\r\nb\r\n"},
        {std::string("nul\0", 4), std::string("nul\0\r\n", 6)},
    };
    for (const auto &[text, bytes] : cases) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(WriteTextFile(PathOf("a.txt"), text).ok);
        EXPECT_EQ(Bytes(PathOf("a.txt")), bytes);
    }
    EXPECT_EQ(Entries(folder.path()), QStringList{"a.txt"});
}

TEST_F(TextFileTest, ReplacingKeepsPermissionsLinksAndOtherNames)
{
    const QString path = PathOf("a.txt");
    Put(path, OldBytes);
    ASSERT_EQ(::chmod(path.toLocal8Bit().constData(), 0640), 0);
    ASSERT_EQ(::symlink("a.txt", PathOf("link.txt").toLocal8Bit().constData()), 0);
    ASSERT_EQ(::link(path.toLocal8Bit().constData(), PathOf("hard.txt").toLocal8Bit().constData()),
              0);

    ASSERT_EQ(Outcome(WriteTextFile(PathOf("link.txt"), "through the link")), "ok");
    struct stat info;
    ASSERT_EQ(::lstat(PathOf("link.txt").toLocal8Bit().constData(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    // Both names of the file see the new text: it was rewritten, not replaced.
    EXPECT_EQ(Bytes(PathOf("hard.txt")), "through the link\r\n");
    ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    ASSERT_EQ(::unlink(PathOf("hard.txt").toLocal8Bit().constData()), 0);
    ASSERT_EQ(Outcome(WriteTextFile(path, "replaced")), "ok");
    ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(Bytes(path), "replaced\r\n");
    EXPECT_EQ(Entries(folder.path()), (QStringList{"a.txt", "link.txt"}));
}

TEST_F(TextFileTest, NameNearTheFileSystemLimitStillSaves)
{
    const QString name(250, 'n');
    for (const char *text : {"new file", "replaced"}) {
        ASSERT_EQ(Outcome(WriteTextFile(PathOf(name), text)), "ok");
        EXPECT_EQ(Bytes(PathOf(name)), std::string(text) + "\r\n");
    }
    EXPECT_EQ(Entries(folder.path()), QStringList{name});
}

TEST_F(TextFileTest, MissingFolderAndFolderAsFileAreReported)
{
    EXPECT_EQ(Outcome(WriteTextFile(PathOf("missing/a.txt"), "x")), "No such file or directory");
    EXPECT_EQ(Outcome(WriteTextFile(folder.path(), "x")), "Is a directory");
    EXPECT_TRUE(Entries(folder.path()).isEmpty());
}

struct InjectedFault
{
    const char *name;
    long bytesUntilFull; // -1: the disk never fills
    bool flushFails;
    const char *reason;
};

class InjectedFaultTest : public TextFileTest, public ::testing::WithParamInterface<InjectedFault>
{
};

TEST_P(InjectedFaultTest, FailedSaveLeavesTheOldFileAndNoTemporary)
{
    const InjectedFault &fault = GetParam();
    for (const bool hardLinked : {false, true}) {
        SCOPED_TRACE(hardLinked ? "rewritten in place" : "replaced");
        const QString path = PathOf("a.txt");
        Put(path, OldBytes);
        if (hardLinked) {
            ASSERT_EQ(
                ::link(path.toLocal8Bit().constData(), PathOf("other").toLocal8Bit().constData()),
                0);
        }
        long room = fault.bytesUntilFull;
        DiskCalls calls;
        calls.write = [&room](int fd, const void *buffer, std::size_t count) -> ssize_t {
            if (room < 0)
                return ::write(fd, buffer, count);
            if (room == 0) {
                errno = ENOSPC;
                return -1;
            }
            const ssize_t written = ::write(fd, buffer, std::min<std::size_t>(count, room));
            room -= written;
            return written;
        };
        if (fault.flushFails)
            calls.fsync = [](int) {
                errno = EIO;
                return -1;
            };

        const std::string result = Outcome(WriteTextFile(path, "a longer new text", calls));
        if (hardLinked) {
            // The reservation cannot foresee an injected fault: the message says what may be lost.
            EXPECT_EQ(result, std::string(fault.reason) + " (the file may now be incomplete)");
            ::unlink(PathOf("other").toLocal8Bit().constData());
            continue;
        }
        EXPECT_EQ(result, fault.reason);
        EXPECT_EQ(Bytes(path), OldBytes);
        EXPECT_EQ(Entries(folder.path()), QStringList{"a.txt"});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults,
    InjectedFaultTest,
    ::testing::Values(InjectedFault{"FullAtOnce", 0, false, "No space left on device"},
                      InjectedFault{"FullMidway", 5, false, "No space left on device"},
                      InjectedFault{"FullBeforeLineBreak", 17, false, "No space left on device"},
                      InjectedFault{"FlushFails", -1, true, "Input/output error"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TextFileTest, FileSizeLimitFailsTheSaveInsteadOfEndingTheProgram)
{
    const QString path = PathOf("a.txt");
    for (const bool hardLinked : {false, true}) {
        SCOPED_TRACE(hardLinked ? "rewritten in place" : "replaced");
        Put(path, OldBytes);
        if (hardLinked) {
            ASSERT_EQ(
                ::link(path.toLocal8Bit().constData(), PathOf("other").toLocal8Bit().constData()),
                0);
        }
        const std::string result = InChild([&] {
            const rlimit limit{1000, 1000};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            documents::IgnoreFileSizeSignal();
            return Outcome(WriteTextFile(path, std::string(5000, 'x')));
        });
        EXPECT_EQ(result, "File too large");
        EXPECT_EQ(Bytes(path), OldBytes);
        EXPECT_EQ(Entries(folder.path()),
                  hardLinked ? QStringList({"a.txt", "other"}) : QStringList{"a.txt"});
    }
}

// A real full disk: a small file system mounted where only the child sees it.
TEST_F(TextFileTest, FullDiskLeavesTheOldFileReplacedOrRewritten)
{
    const QString mountPoint = PathOf("small");
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    const std::string result = InChild([&]() -> std::string {
        if (::unshare(CLONE_NEWNS) != 0
            || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", mountPoint.toLocal8Bit().constData(), "tmpfs", 0, "size=64k") != 0)
            return "skip";
        std::string report;
        for (const bool hardLinked : {false, true}) {
            const QString path = mountPoint + "/a.txt";
            if (!WriteTextFile(path, OldBytes).ok)
                return "could not write the old file";
            if (hardLinked)
                ::link(path.toLocal8Bit().constData(),
                       (mountPoint + "/b").toLocal8Bit().constData());
            report += Outcome(WriteTextFile(path, std::string(200000, 'x'))) + "; ";
            report += Bytes(path) == OldBytes ? "old kept; " : "old lost; ";
            report += Entries(mountPoint).join(',').toStdString() + "\n";
        }
        return report;
    });
    if (result == "skip")
        GTEST_SKIP() << "cannot mount a small file system here";
    EXPECT_EQ(result,
              "No space left on device; old kept; a.txt\n"
              "No space left on device; old kept; a.txt,b\n");
}

struct PermissionCase
{
    const char *name;
    mode_t folderMode;
    int fileMode; // -1: no file yet
    const char *outcome;
    uid_t owner = 0; // of the file and the folder
};

class PermissionTest : public TextFileTest, public ::testing::WithParamInterface<PermissionCase>
{
};

// The save runs as the unprivileged user "nobody", so that the refusals are real under root too.
TEST_P(PermissionTest, SaveAsAnotherUser)
{
    const PermissionCase &row = GetParam();
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to play another user";
    const QString locked = PathOf("locked");
    const QString path = locked + "/a.txt";
    ASSERT_TRUE(QDir().mkpath(locked));
    if (row.fileMode >= 0) {
        Put(path, OldBytes);
        ASSERT_EQ(::chmod(path.toLocal8Bit().constData(), static_cast<mode_t>(row.fileMode)), 0);
        ASSERT_EQ(::chown(path.toLocal8Bit().constData(), row.owner, row.owner), 0);
    }
    ASSERT_EQ(::chown(locked.toLocal8Bit().constData(), row.owner, row.owner), 0);
    ASSERT_EQ(::chmod(folder.path().toLocal8Bit().constData(), 0711), 0);
    ASSERT_EQ(::chmod(locked.toLocal8Bit().constData(), row.folderMode), 0);

    const std::string result = InChild([&] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            return std::string("could not become nobody");
        return Outcome(WriteTextFile(path, "new"));
    });
    EXPECT_EQ(result, row.outcome);
    const bool saved = result == "ok";
    EXPECT_EQ(Bytes(path), saved ? "new\r\n" : row.fileMode >= 0 ? OldBytes : "<unreadable>");
    EXPECT_EQ(Entries(locked), row.fileMode >= 0 ? QStringList{"a.txt"} : QStringList{});
    struct stat info;
    if (row.fileMode >= 0 && ::stat(path.toLocal8Bit().constData(), &info) == 0) {
        EXPECT_EQ(info.st_mode & 07777, static_cast<mode_t>(row.fileMode));
        EXPECT_EQ(info.st_uid, row.owner); // the owner survives the save
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes,
    PermissionTest,
    ::testing::Values(PermissionCase{"ReadOnlyFileInOpenFolder", 0777, 0444, "Permission denied"},
                      PermissionCase{"OthersFileInOthersFolder", 0755, 0644, "Permission denied"},
                      PermissionCase{"NewFileInOthersFolder", 0755, -1, "Permission denied"},
                      // Its folder would let a rename replace it; the file's own mode says no.
                      PermissionCase{"OwnReadOnlyFile", 0755, 0444, "Permission denied", 65534},
                      // No temporary file can go beside it, so it is rewritten where it is.
                      PermissionCase{"WritableFileInOthersFolder", 0755, 0666, "ok"},
                      // Replacing would make it ours: rewritten too.
                      PermissionCase{"OthersWritableFileInOpenFolder", 0777, 0666, "ok"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
