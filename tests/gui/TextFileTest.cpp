// Whole-file reads and the saves that never lose the old file, with real and injected faults.
#include "documents/TextFile.h"
#include "TextFileFixture.h"
#include "documents/InPlaceWrite.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <sched.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <tuple>
#include <vector>

using documents::DiskCalls;
using documents::ReadTextFile;
using documents::WriteTextFile;

namespace {

const std::string OldBytes = "old line\r\nsecond line\r\n";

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

std::vector<std::uint32_t> StartsOf(const core::PackedPositions &positions)
{
    std::vector<std::uint32_t> entries;
    positions.ForEach(0, positions.Size(), [&](std::uint32_t entry) { entries.push_back(entry); });
    return entries;
}

// A large file is read in parts and stretches, each scanned for its lines as it comes in: the
// lines are those of the whole text, with a CR before the end of every stretch of every part
// count, followed by an LF or not.
TEST_F(TextFileTest, ALargeReadFindsTheLinesOfWhatItRead)
{
    std::mt19937 random(3);
    std::string bytes((std::size_t{40} << 20) + 11, ' ');
    for (char &c : bytes)
        c = "ab \r\n\t\xE9"[random() % 7];
    for (std::size_t parts = 1; parts <= 16; ++parts) {
        for (std::size_t k = 0; k < parts; ++k) {
            const std::size_t from = bytes.size() * k / parts;
            for (std::size_t at = from + (std::size_t{256} << 10); at < bytes.size();
                 at += std::size_t{256} << 10) {
                bytes[at - 1] = '\r';
                bytes[at] = (at / 7) % 2 == 0 ? '\n' : 'a';
            }
        }
    }
    Put(PathOf("large.txt"), bytes);
    documents::ReadResult read = ReadTextFile(PathOf("large.txt"));
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.text, bytes);
    ASSERT_TRUE(read.lines);
    const core::TextLines lines = core::LinesOf(bytes);
    EXPECT_EQ(read.lines->census, lines.census);
    EXPECT_EQ(StartsOf(read.lines->starts), StartsOf(lines.starts));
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

// A small file system of that kind on mountPoint, seen only by this child: tmpfs, and ext2, where
// fallocate reserves nothing. mount(8) sets up the loop device for the image.
bool MountSmallDisk(const std::string &kind, const QString &image, const QString &mountPoint)
{
    if (::unshare(CLONE_NEWNS) != 0
        || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    if (kind == "tmpfs")
        return ::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=64k")
               == 0;
    const std::string quiet = " >/dev/null 2>&1";
    const std::string imageArgument
        = std::string("'") + QFile::encodeName(image).toStdString() + "'";
    return std::system(
               ("mke2fs -q -F -t ext2 -m 0 -b 1024 " + imageArgument + " 256" + quiet).c_str())
               == 0
           && std::system(("mount -o loop -t ext2 " + imageArgument + " '"
                           + QFile::encodeName(mountPoint).toStdString() + "'" + quiet)
                              .c_str())
                  == 0
           && QDir(mountPoint).rmdir("lost+found");
}

void FillDisk(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT, 0600);
    const std::string block(65536, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
}

// A save that does not fit keeps the old file on either path, and where the file is rewritten
// in place a shorter text still saves on a disk too full for the copy of the old bytes.
TEST_F(TextFileTest, FullDiskLeavesTheOldFileReplacedOrRewritten)
{
    const QString mountPoint = PathOf("small");
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    const QString path = mountPoint + "/a.txt";
    for (const std::string kind : {"tmpfs", "ext2"}) {
        SCOPED_TRACE(kind);
        const std::string result = InChild([&]() -> std::string {
            if (!MountSmallDisk(kind, PathOf("disk.img"), mountPoint))
                return "skip";
            std::string report;
            for (const bool hardLinked : {false, true}) {
                for (const bool filled : {false, true}) {
                    for (const QString &name : Entries(mountPoint))
                        QFile::remove(mountPoint + "/" + name);
                    if (!WriteTextFile(path, OldBytes).ok)
                        return "could not write the old file";
                    if (hardLinked)
                        ::link(Native(path).constData(), Native(mountPoint + "/b").constData());
                    if (filled)
                        FillDisk(mountPoint + "/filler");
                    report += Outcome(WriteTextFile(path, std::string(2'000'000, 'x'))) + "; ";
                    report += Bytes(path) == OldBytes ? "old kept; " : "old lost; ";
                    // A rewrite in place needs no new space for a shorter text; a replacement
                    // needs some, which a disk filled by hand may still have.
                    const std::string shorter = Outcome(WriteTextFile(path, "short"));
                    if (hardLinked)
                        report += shorter
                                  + (Bytes(path) == "short\r\n" ? "; saved; " : "; not saved; ");
                    else
                        report += Bytes(path) == (shorter == "ok" ? "short\r\n" : OldBytes)
                                      ? "whole; "
                                      : "torn; ";
                    report += Entries(mountPoint).join(',').toStdString() + "\n";
                }
            }
            ::umount(Native(mountPoint).constData());
            return report;
        });
        if (result == "skip")
            GTEST_SKIP() << "cannot mount a small " << kind << " file system here";
        EXPECT_EQ(result,
                  "No space left on device; old kept; whole; a.txt\n"
                  "No space left on device; old kept; whole; a.txt,filler\n"
                  "No space left on device; old kept; ok; saved; a.txt,b\n"
                  "No space left on device; old kept; ok; saved; a.txt,b,filler\n");
        EXPECT_TRUE(Entries(cache.path() + "/tavelin").isEmpty());
    }
}

TEST_F(TextFileTest, SymbolicLinkStaysAndTheFileItNamesIsWrittenOrCreated)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
    struct Case
    {
        const char *name;
        std::vector<std::pair<const char *, const char *>> links; // name, what it names
        const char *outcome;
        const char *written; // nullptr: no file is made
    } const cases[] = {
        {"dangling", {{"link", "sub/new.txt"}}, "ok", "sub/new.txt"},
        {"absolute and dangling", {{"link", "ABSOLUTE/sub/new.txt"}}, "ok", "sub/new.txt"},
        {"chain to a missing file",
         {{"link", "middle"}, {"middle", "sub/new.txt"}},
         "ok",
         "sub/new.txt"},
        {"into a missing folder",
         {{"link", "nowhere/new.txt"}},
         "No such file or directory",
         nullptr},
        {"loop",
         {{"link", "middle"}, {"middle", "link"}},
         "Too many levels of symbolic links",
         nullptr},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        for (const auto &[name, destination] : row.links) {
            const QString named = QString(destination).replace("ABSOLUTE", folder.path());
            ASSERT_EQ(::symlink(Native(named).constData(), Native(PathOf(name)).constData()), 0);
        }
        EXPECT_EQ(Outcome(WriteTextFile(PathOf("link"), "text")), row.outcome);
        QStringList expected{"link", "sub"};
        if (row.links.size() > 1)
            expected.insert(1, "middle");
        EXPECT_EQ(Entries(folder.path()), expected);
        struct stat info;
        EXPECT_EQ(::lstat(Native(PathOf("link")).constData(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode));
        EXPECT_EQ(Entries(PathOf("sub")), row.written ? QStringList{"new.txt"} : QStringList{});
        if (row.written) {
            EXPECT_EQ(Bytes(PathOf(row.written)), "text\r\n");
        }
        for (const char *name : {"link", "middle", "sub/new.txt"})
            QFile::remove(PathOf(name));
    }
}

// Root saves through links in a sticky folder that everyone may write to ("shared"), as in /tmp;
// another user's link there is refused, whatever fs.protected_symlinks says, and the file it
// names (root's own, which he could not write) stays as it was.
TEST_F(TextFileTest, AnotherUsersLinkInAStickySharedFolderIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to own links as another user";
    SCOPED_TRACE("fs.protected_symlinks = " + Bytes("/proc/sys/fs/protected_symlinks"));
    const QString shared = PathOf("shared");
    const QString refused = QString("It is reached through the symbolic link \"%1/link\", which "
                                    "another user owns in a folder that everyone may write to, so "
                                    "it is not followed")
                                .arg(shared);
    constexpr uid_t Nobody = 65534;
    struct Case
    {
        const char *name;
        uid_t linkOwner;
        uid_t folderOwner;
        const char *destination;
        bool refused;
    } const cases[] = {
        {"another user's link", Nobody, 0, "ABSOLUTE/secret", true},
        {"another user's dangling link", Nobody, 0, "ABSOLUTE/new.txt", true},
        {"our own link", 0, 0, "ABSOLUTE/secret", false},
        {"a link of the folder's owner", Nobody, Nobody, "ABSOLUTE/secret", false},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(QDir().mkpath(shared));
        ASSERT_EQ(::chmod(Native(shared).constData(), 01777), 0);
        ASSERT_EQ(::chown(Native(shared).constData(), row.folderOwner, row.folderOwner), 0);
        Put(PathOf("secret"), OldBytes);
        const QString named = QString(row.destination).replace("ABSOLUTE", folder.path());
        const QByteArray link = Native(shared + "/link");
        ASSERT_EQ(::symlink(Native(named).constData(), link.constData()), 0);
        ASSERT_EQ(::lchown(link.constData(), row.linkOwner, row.linkOwner), 0);
        // Also at the end of a chain that starts with a link of ours in a folder of ours.
        ASSERT_EQ(::symlink(link.constData(), Native(PathOf("start")).constData()), 0);
        for (const QString &saved : {shared + "/link", PathOf("start")}) {
            SCOPED_TRACE(saved.toStdString());
            Put(PathOf("secret"), OldBytes);
            EXPECT_EQ(Outcome(WriteTextFile(saved, "new")),
                      row.refused ? refused.toStdString() : std::string("ok"));
            const std::string untouched = named.endsWith("secret") ? OldBytes : "<unreadable>";
            EXPECT_EQ(Bytes(named), row.refused ? untouched : "new\r\n") << "what the link names";
            QFile::remove(PathOf("new.txt"));
        }
        EXPECT_EQ(Entries(shared), QStringList{"link"});
        QFile::remove(PathOf("start"));
        ASSERT_TRUE(QDir(shared).removeRecursively());
    }
}

// The last name of a resolved target that someone turns into a link before the file is opened
// (in a shared folder, the owner of the file there can) is not written through.
TEST_F(TextFileTest, ALinkSwappedInAfterTheTargetWasResolvedIsNotWrittenThrough)
{
    Put(PathOf("secret"), OldBytes);
    ASSERT_EQ(::symlink("secret", Native(PathOf("swapped")).constData()), 0);
    documents::SaveTarget target;
    target.folder = Native(folder.path());
    target.name = "swapped";
    EXPECT_EQ(Outcome(documents::WriteInPlace(target, {"", "new", "\r\n"}, DiskCalls())),
              "Too many levels of symbolic links");
    EXPECT_EQ(Bytes(PathOf("secret")), OldBytes);
}

// Root saves a file of nobody's in place (a rename would make it root's). Where nobody's own
// files take all nine names for the copy beside it, the message says so, with what became of
// the cache folder; the file stays as it was.
TEST_F(TextFileTest, CopyNamesTakenByAnotherUsersFilesAreSaidToBe)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to own files as another user";
    constexpr uid_t Nobody = 65534;
    const QString path = PathOf("a.txt");
    const QString first = PathOf(".a.txt.tavelin-copy-1");
    const QString beside = QString("The names for a copy of its old content beside it (\"%1\" to "
                                   "\"-9\") are taken by files that are not ours")
                               .arg(first);
    const QString left = ", so the file was left as it was";
    Put(PathOf("plain"), "a file, not a folder");
    struct Case
    {
        const char *name;
        uid_t owner;   // of the nine files beside it
        QString cache; // XDG_CACHE_HOME; empty: neither it nor HOME is set
        QString outcome;
    } const cases[] = {
        {"cache folder cannot be made",
         Nobody,
         PathOf("plain/cache"),
         beside + ", and the cache folder \"" + PathOf("plain/cache/tavelin")
             + "\" took none: Not a directory" + left},
        {"no cache folder",
         Nobody,
         "",
         beside + ", and there is no cache folder (neither XDG_CACHE_HOME nor HOME names one)"
             + left},
        {"our own copies",
         0,
         PathOf("plain/cache"),
         "Not a directory (no copy of the old content could be kept, so the file was left as it "
         "was)"},
    };
    const QByteArray home = qgetenv("HOME");
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        Put(path, OldBytes);
        ASSERT_EQ(::chown(Native(path).constData(), Nobody, Nobody), 0);
        for (int slot = 1; slot <= 9; ++slot) {
            const QString copy = PathOf(".a.txt.tavelin-copy-" + QString::number(slot));
            Put(copy, "someone's");
            ASSERT_EQ(::chown(Native(copy).constData(), row.owner, row.owner), 0);
        }
        if (row.cache.isEmpty()) {
            qunsetenv("XDG_CACHE_HOME");
            qunsetenv("HOME");
        } else {
            qputenv("XDG_CACHE_HOME", Native(row.cache));
        }
        EXPECT_EQ(Outcome(WriteTextFile(path, "new")), row.outcome.toStdString());
        qputenv("HOME", home);
        EXPECT_EQ(Bytes(path), OldBytes);
        EXPECT_EQ(Bytes(first), "someone's");
    }
}

// The bytes of a POSIX access ACL as the kernel keeps them: version 2, then entries of tag,
// permissions and id, in the order of the tags.
std::string
AccessAcl(const std::vector<std::tuple<std::uint16_t, std::uint16_t, std::uint32_t>> &entries)
{
    std::string bytes;
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(2, 4);
    for (const auto &[tag, permissions, id] : entries) {
        put(tag, 2);
        put(permissions, 2);
        put(id, 4);
    }
    return bytes;
}

std::string Attribute(const QString &path, const char *name)
{
    char value[256];
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), name, value, sizeof value);
    return size < 0 ? "<none>" : std::string(value, static_cast<std::size_t>(size));
}

// With an ACL that gives "nobody" read and write, the group bits of the mode are the ACL's mask:
// a new file without the ACL would give the owning group write access.
TEST_F(TextFileTest, SaveKeepsTheAclAndTheOtherExtendedAttributes)
{
    const QString path = PathOf("a.txt");
    const std::string acl = AccessAcl({{0x01, 6, 0xFFFFFFFF},   // the owner: rw
                                       {0x02, 6, 65534},        // nobody: rw
                                       {0x04, 4, 0xFFFFFFFF},   // the group: r
                                       {0x10, 6, 0xFFFFFFFF},   // the mask: rw
                                       {0x20, 0, 0xFFFFFFFF}}); // others: none
    struct Case
    {
        const char *name;
        bool attributesSettable;
        bool replaced;
    } const cases[] = {{"carried over to the new file", true, true},
                       {"refused on the new file: rewritten in place", false, false}};
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        Put(path, OldBytes);
        ASSERT_EQ(::chmod(Native(path).constData(), 0640), 0);
        const QByteArray file = Native(path);
        if (::setxattr(file.constData(), "user.origin", "kept", 4, 0) != 0
            || ::setxattr(file.constData(), "system.posix_acl_access", acl.data(), acl.size(), 0)
                   != 0)
            GTEST_SKIP() << "no user extended attributes or ACLs here";
        struct stat before;
        ASSERT_EQ(::stat(Native(path).constData(), &before), 0);
        ASSERT_EQ(before.st_mode & 07777, 0660u);
        const std::string aclBefore = Attribute(path, "system.posix_acl_access");

        DiskCalls calls;
        if (!row.attributesSettable)
            calls.setAttribute = [](int, const char *, const void *, std::size_t) {
                errno = EPERM;
                return -1;
            };
        EXPECT_EQ(Outcome(WriteTextFile(path, "new", calls)), "ok");
        struct stat after;
        ASSERT_EQ(::stat(Native(path).constData(), &after), 0);
        EXPECT_EQ(Bytes(path), "new\r\n");
        EXPECT_EQ(after.st_mode & 07777, 0660u);
        EXPECT_EQ(Attribute(path, "system.posix_acl_access"), aclBefore);
        EXPECT_EQ(Attribute(path, "user.origin"), "kept");
        EXPECT_EQ(after.st_ino != before.st_ino, row.replaced);
        EXPECT_EQ(Entries(folder.path()), QStringList{"a.txt"});
        ASSERT_TRUE(QFile::remove(path));
    }
}

// The reader refuses 2 GiB and more, so the writer refuses to make such a file. The text is a
// mapping of zero pages that are never touched, not 2 GiB of memory.
TEST_F(TextFileTest, TextTooLongToOpenAgainIsRefusedBeforeTheFileIsTouched)
{
    const std::size_t mapped = std::size_t{1} << 31;
    void *zeros
        = ::mmap(nullptr, mapped, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (zeros == MAP_FAILED)
        GTEST_SKIP() << "cannot map 2 GiB of address space here";
    const std::pair<std::size_t, const char *> cases[] = {
        {mapped - 1, "It would be 2 GB or larger, too large to be opened again"},
        {mapped - 2, "It would be 2 GB or larger, too large to be opened again"},
        // With its line break, exactly the longest file that opens: the first write is reached.
        {mapped - 3, "No space left on device"},
    };
    DiskCalls calls;
    calls.write = [](int, const void *, std::size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    const QString path = PathOf("a.txt");
    Put(path, OldBytes);
    for (const auto &[length, outcome] : cases) {
        SCOPED_TRACE(length);
        const std::string_view text(static_cast<const char *>(zeros), length);
        EXPECT_EQ(Outcome(WriteTextFile(path, text, calls)), outcome);
        EXPECT_EQ(Bytes(path), OldBytes);
        EXPECT_EQ(Entries(folder.path()), QStringList{"a.txt"});
    }
    ::munmap(zeros, mapped);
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
    // Where the folder takes no new file, the copy of the old bytes goes to nobody's cache.
    ASSERT_EQ(::chown(Native(cache.path()).constData(), 65534, 65534), 0);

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
    EXPECT_TRUE(Entries(cache.path() + "/tavelin").isEmpty());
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
