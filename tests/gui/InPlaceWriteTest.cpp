// Saves cut short at each write and flush, by a fault or by a kill, on both paths: afterwards
// the file holds its old content or its new one, or its old content is in a copy that the next
// open or save names.
#include "TextFileFixture.h"
#include "documents/SaveBackup.h"
#include "documents/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <iostream>
#include <random>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using documents::DiskCalls;
using documents::InterruptedSaveCopies;
using documents::WriteTextFile;

namespace {

// Counts the writes, flushes and cuts of a save and acts at the chosen one. Each write takes at
// most a few hundred bytes, so that every stretch of the save (copy, growth, overwrite, putting the
// old bytes back) meets several of them.
struct Seam
{
    enum class Action { Fail, FailFromThenOn, Kill };
    int at = 0; // 0: never
    Action action = Action::Fail;
    int calls = 0;
    int cuts = 0;

    bool Strikes()
    {
        ++calls;
        const bool strikes
            = at != 0 && (calls == at || (action == Action::FailFromThenOn && calls > at));
        if (strikes && action == Action::Kill)
            ::kill(::getpid(), SIGKILL);
        return strikes;
    }

    DiskCalls Calls()
    {
        DiskCalls calls;
        calls.write = [this](int fd, const void *buffer, std::size_t count) -> ssize_t {
            if (Strikes()) {
                errno = ENOSPC;
                return -1;
            }
            return ::write(fd, buffer, std::min<std::size_t>(count, 700));
        };
        calls.fsync = [this](int fd) {
            if (Strikes()) {
                errno = EIO;
                return -1;
            }
            return ::fsync(fd);
        };
        calls.truncate = [this](int fd, off_t length) {
            ++cuts;
            if (Strikes()) {
                errno = EIO;
                return -1;
            }
            return ::ftruncate(fd, length);
        };
        return calls;
    }
};

struct Shape
{
    const char *name;
    std::string old;
    std::string text; // ends with a line break, so it is saved as it is
};

const Shape Shapes[] = {
    {"growing", std::string(1500, 'o') + "\r\n", std::string(2600, 'n') + "\r\n"},
    {"shrinking", std::string(2600, 'o') + "\r\n", std::string(1000, 'n') + "\r\n"},
};

class InPlaceWriteTest : public TextFileTest
{
protected:
    QString Path() const { return m_path.isEmpty() ? PathOf("a.txt") : m_path; }

    // The old file again; in place, it has a second name, so that a rename would part them.
    void Prepare(const std::string &old, bool inPlace)
    {
        for (const QString &name : Entries(folder.path()))
            QFile::remove(PathOf(name));
        Put(Path(), old);
        if (inPlace) {
            ASSERT_EQ(::link(Native(Path()).constData(), Native(PathOf("other")).constData()), 0);
        }
    }

    QStringList Expected(bool inPlace) const
    {
        return inPlace ? QStringList{"a.txt", "other"} : QStringList{"a.txt"};
    }

    // "old", "new", or "in a copy" where the file is torn and the copy that the next open or
    // save names holds the old content; "lost" otherwise.
    std::string Judge(const Shape &shape, const QStringList &named) const
    {
        const std::string now = Bytes(Path());
        if (now == shape.old)
            return "old";
        if (now == shape.text)
            return "new";
        for (const QString &copy : named) {
            if (Bytes(copy) == shape.old) {
                return "in a copy";
            }
        }
        return "lost";
    }

    // After a kill: judges the file, then checks that a named copy is whole, that the next save
    // removes what the killed one left but the copy, and that it names the copy again.
    std::string AfterKill(const Shape &shape, bool inPlace)
    {
        const QStringList named = InterruptedSaveCopies(Path());
        const std::string judged = Judge(shape, named);
        ++trials;
        for (const QString &copy : named)
            EXPECT_EQ(Bytes(copy), shape.old) << "a copy that is named is whole";
        EXPECT_EQ(Outcome(WriteTextFile(Path(), "next\r\n")), "ok");
        EXPECT_EQ(InterruptedSaveCopies(Path()), named);
        QStringList left = Expected(inPlace);
        for (const QString &copy : named)
            left << QFileInfo(copy).fileName();
        left.sort();
        EXPECT_EQ(Entries(folder.path()), left);
        for (const QString &copy : named)
            QFile::remove(copy);
        EXPECT_TRUE(Entries(cache.path() + "/tavelin").isEmpty());
        return judged;
    }

    int trials = 0;
    QString m_path;
};

// Runs body in a child as the user "nobody".
std::string AsNobody(const std::function<std::string()> &body)
{
    return InChild([&] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            return std::string("could not become nobody");
        return body();
    });
}

TEST_F(InPlaceWriteTest, FaultAtEveryWriteAndFlushLeavesTheOldOrTheNewContent)
{
    int mixed = 0;
    int lost = 0;
    for (const bool inPlace : {false, true}) {
        for (const Shape &shape : Shapes) {
            for (const auto action : {Seam::Action::Fail, Seam::Action::FailFromThenOn}) {
                Seam counting;
                Prepare(shape.old, inPlace);
                ASSERT_TRUE(WriteTextFile(Path(), shape.text, counting.Calls()).ok);
                // A file rewritten in place that shrinks is cut, and the faults meet the cut.
                EXPECT_EQ(counting.cuts > 0, inPlace && shape.text.size() < shape.old.size())
                    << shape.name;
                for (int at = 1; at <= counting.calls; ++at) {
                    SCOPED_TRACE(
                        std::string(inPlace ? "in place, " : "replaced, ") + shape.name
                        + (action == Seam::Action::Fail ? ", one fault at " : ", faults from ")
                        + std::to_string(at));
                    Prepare(shape.old, inPlace);
                    Seam seam{at, action};
                    const documents::FileResult result
                        = WriteTextFile(Path(), shape.text, seam.Calls());
                    const QStringList named = InterruptedSaveCopies(Path());
                    const std::string judged = Judge(shape, named);
                    ++trials;
                    mixed += judged == "in a copy";
                    lost += judged == "lost";
                    if (result.ok || named.isEmpty()) {
                        EXPECT_EQ(judged, result.ok ? "new" : "old");
                        EXPECT_TRUE(named.isEmpty());
                    } else {
                        // Only where putting the old bytes back failed too: the old content is
                        // in the copy, whatever the file now holds, and the message says where.
                        EXPECT_EQ(action, Seam::Action::FailFromThenOn);
                        ASSERT_EQ(named.size(), 1);
                        EXPECT_EQ(Bytes(named[0]), shape.old);
                        EXPECT_TRUE(result.error.endsWith(QString("kept in \"%1\")").arg(named[0])))
                            << result.error.toStdString();
                        QFile::remove(named[0]);
                    }
                    EXPECT_EQ(Entries(folder.path()), Expected(inPlace));
                }
            }
        }
    }
    EXPECT_EQ(lost, 0);
    std::cout << "fault at each write and flush: " << trials << " trials, " << mixed
              << " mixed files (the old content in the copy the message names), " << lost
              << " lost\n";
}

// The child kills itself at each write and flush in turn. Afterwards the next save leaves no
// temporary file, and the copy, if any, stays until the user removes it.
TEST_F(InPlaceWriteTest, KillAtEveryWriteAndFlushLeavesTheOldOrTheNewContentOrANamedCopy)
{
    int lost = 0;
    int torn = 0;
    for (const bool inPlace : {false, true}) {
        for (const Shape &shape : Shapes) {
            Seam counting;
            Prepare(shape.old, inPlace);
            ASSERT_TRUE(WriteTextFile(Path(), shape.text, counting.Calls()).ok);
            for (int at = 1; at <= counting.calls; ++at) {
                SCOPED_TRACE(std::string(inPlace ? "in place, " : "replaced, ") + shape.name
                             + ", killed at " + std::to_string(at));
                Prepare(shape.old, inPlace);
                EXPECT_EQ(InChild([&] {
                              Seam seam{at, Seam::Action::Kill};
                              WriteTextFile(Path(), shape.text, seam.Calls());
                              return std::string("not killed");
                          }),
                          "child died with signal 9");
                const std::string judged = AfterKill(shape, inPlace);
                lost += judged == "lost";
                torn += judged == "in a copy";
                EXPECT_NE(judged, "lost");
            }
        }
    }
    std::cout << "kill at each write and flush: " << trials << " trials, " << torn
              << " torn files (the old content in the named copy), " << lost << " files lost\n";
}

// As "nobody", in a folder of root's that takes no new file from it, the file is rewritten in
// place and the copy of its old bytes goes to the cache folder. The checks run as nobody too,
// whose copies they are.
TEST_F(InPlaceWriteTest, KillWhereTheFolderTakesNoNewFileLeavesTheCopyInTheCacheNamed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to play another user";
    const QString locked = PathOf("locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    ASSERT_EQ(::chmod(Native(folder.path()).constData(), 0711), 0);
    ASSERT_EQ(::chown(Native(cache.path()).constData(), 65534, 65534), 0);
    m_path = locked + "/a.txt";
    const Shape &shape = Shapes[0];
    const auto prepare = [&] {
        Put(Path(), shape.old);
        ASSERT_EQ(::chmod(Native(Path()).constData(), 0666), 0);
    };
    prepare();
    const int calls = std::stoi(AsNobody([&] {
        Seam counting;
        return WriteTextFile(Path(), shape.text, counting.Calls()).ok
                   ? std::to_string(counting.calls)
                   : "0";
    }));
    ASSERT_GT(calls, 0);
    int torn = 0;
    for (int at = 1; at <= calls; ++at) {
        SCOPED_TRACE("killed at " + std::to_string(at));
        prepare();
        EXPECT_EQ(AsNobody([&] {
                      Seam seam{at, Seam::Action::Kill};
                      WriteTextFile(Path(), shape.text, seam.Calls());
                      return std::string("not killed");
                  }),
                  "child died with signal 9");
        const std::string report = AsNobody([&] {
            const QStringList named = InterruptedSaveCopies(Path());
            std::string result = Judge(shape, named);
            for (const QString &copy : named)
                result += copy.startsWith(cache.path() + "/tavelin/") ? "; in the cache"
                                                                      : "; elsewhere";
            result += "; " + Outcome(WriteTextFile(Path(), "next\r\n"));
            if (InterruptedSaveCopies(Path()) != named)
                result += "; no longer named";
            for (const QString &copy : named)
                QFile::remove(copy);
            return result;
        });
        ++trials;
        torn += report.starts_with("in a copy");
        const std::set<std::string> safe{"old; ok",
                                         "new; ok",
                                         "old; in the cache; ok",
                                         "new; in the cache; ok",
                                         "in a copy; in the cache; ok"};
        EXPECT_TRUE(safe.contains(report)) << report;
        EXPECT_EQ(Entries(locked), QStringList{"a.txt"});
        EXPECT_TRUE(Entries(cache.path() + "/tavelin").isEmpty());
    }
    std::cout << "kill at each write and flush, copy in the cache: " << trials << " trials, "
              << torn << " torn files (the old content in the named copy)\n";
}

// Kills at moments the clock picks rather than the seam, in a save of 50 MB over 48 MB.
TEST_F(InPlaceWriteTest, KillAtRandomMomentsOfA50MBSave)
{
    const Shape shape{
        "large", std::string(48'000'000, 'o') + "\r\n", std::string(50'000'000, 'n') + "\r\n"};
    std::mt19937_64 random(std::random_device{}());
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "replaced");
        Prepare(shape.old, inPlace);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(WriteTextFile(Path(), shape.text).ok);
        std::uniform_int_distribution<long long> moment(
            0,
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now()
                                                                  - start)
                .count());
        int torn = 0;
        int lost = 0;
        const int before = trials;
        for (int trial = 0; trial < 5; ++trial) {
            Prepare(shape.old, inPlace);
            int ready[2];
            ASSERT_EQ(::pipe(ready), 0);
            const pid_t child = ::fork();
            if (child == 0) {
                [[maybe_unused]] const ssize_t told = ::write(ready[1], "go", 2);
                WriteTextFile(Path(), shape.text);
                ::_exit(0);
            }
            char go[2];
            ASSERT_EQ(::read(ready[0], go, sizeof go), 2);
            std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            ::close(ready[0]);
            ::close(ready[1]);
            const std::string judged = AfterKill(shape, inPlace);
            torn += judged == "in a copy";
            lost += judged == "lost";
            EXPECT_NE(judged, "lost");
        }
        std::cout << "kill -9 at random moments of a 50 MB save "
                  << (inPlace ? "in place" : "replaced") << ": " << trials - before << " trials, "
                  << torn << " torn files (the old content in the named copy), " << lost
                  << " files lost\n";
    }
}

} // namespace
