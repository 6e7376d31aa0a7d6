// One running editor per user and display: the socket's folder and name, the hand-off's bytes,
// and whole hand-offs between a start on a thread of its own and the real main window.
#include "shell/InstanceChannel.h"
#include "MainWindowFixture.h"
#include "shell/InstanceServer.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <fcntl.h>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

using shell::DocumentArgument;
using shell::InstanceClaim;
using Outcome = InstanceClaim::Outcome;
// Checks the rule of one editor at three levels: the private folder and socket name worked out
// from an InstanceEnvironment, the hand-off turned into bytes and back, and ClaimInstance over a
// real socket. In the last group a second start claims on a thread of its own while the test
// thread turns the event loop, because the InstanceServer answers from that loop. The tests fill
// their environments by hand, with temporary folders where a folder is needed, so they do not meet
// an editor that is really running.
constexpr auto File = DocumentArgument::Kind::File;
constexpr auto StandardInput = DocumentArgument::Kind::StandardInput;
// Shorter than the 30 seconds Finish waits, so that a claim that runs out of time can still end
// and report its result.
constexpr std::chrono::seconds Patient{20};

// The bytes of the name in the file system's encoding, as the POSIX calls and the environment's
// strings take them.
std::string Local(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

// Uses lstat, so a link is measured itself and not the folder it points to. The mask drops the
// file type bits, so a private folder compares equal to plain 0700.
mode_t ModeOf(const std::string &path)
{
    struct stat status = {};
    lstat(path.c_str(), &status);
    return status.st_mode & 07777;
}

class InstanceFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid() && temporary.isValid());
        environment.runtimeDirectory = Local(runtime.path());
        environment.temporaryDirectory = Local(temporary.path());
        environment.display = ":7";
        environment.workingDirectory = "/work/here";
        environment.user = getuid();
    }
    // The folder to fall back on, with the user's number in its name: for user 1000 it ends in
    // "/tavelin-1000".
    std::string StandIn() const
    {
        return environment.temporaryDirectory + "/tavelin-" + std::to_string(getuid());
    }

    QTemporaryDir runtime;
    QTemporaryDir temporary;
    shell::InstanceEnvironment environment;
};

TEST_F(InstanceFolderTest, TheRuntimeFolderWhenPrivateOtherwiseAPrivateFolderOfItsOwn)
{
    // The rest of the test needs a folder that passes to begin with; QTemporaryDir makes one for
    // its owner alone.
    ASSERT_EQ(ModeOf(environment.runtimeDirectory), 0700u);
    EXPECT_EQ(shell::PrivateFolder(environment), environment.runtimeDirectory);

    chmod(environment.runtimeDirectory.c_str(), 0755);
    EXPECT_EQ(shell::PrivateFolder(environment), StandIn());
    EXPECT_EQ(ModeOf(StandIn()), 0700u);

    environment.runtimeDirectory.clear();
    EXPECT_EQ(shell::PrivateFolder(environment), StandIn());
}

TEST_F(InstanceFolderTest, AStandInThatIsALinkOrOpenToOthersIsRefused)
{
    environment.runtimeDirectory.clear();
    // A link to a folder that would pass is still a link: it may be swapped for another.
    ASSERT_EQ(symlink(Local(runtime.path()).c_str(), StandIn().c_str()), 0);
    // The empty string means that no folder passed.
    EXPECT_EQ(shell::PrivateFolder(environment), "");
    unlink(StandIn().c_str());

    mkdir(StandIn().c_str(), 0755);
    // The umask may take bits from the mode given to mkdir; a umask of 077 would leave 0700, which
    // passes. chmod sets exactly 0755.
    chmod(StandIn().c_str(), 0755);
    EXPECT_EQ(shell::PrivateFolder(environment), "");
}

TEST_F(InstanceFolderTest, AnotherUsersFolderIsNeverTaken)
{
    if (getuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    constexpr uid_t Nobody = 65534;
    // The mode stays 0700 and root can still enter, so the owner alone is what rules the folder
    // out.
    ASSERT_EQ(chown(environment.runtimeDirectory.c_str(), Nobody, Nobody), 0);
    EXPECT_EQ(shell::PrivateFolder(environment), StandIn());
    ASSERT_EQ(chown(StandIn().c_str(), Nobody, Nobody), 0);
    EXPECT_EQ(shell::PrivateFolder(environment), "");
}

TEST(InstanceSocketName, EachDisplayHasANameOfItsOwnWithoutSlashes)
{
    // Each row is display, Wayland display and expected name. Special characters become "_" and
    // their hex code: ":" is _3a, "/" is _2f. "-" becomes _2d because a plain "-" parts the two
    // displays, so an empty display still shows as "--". With neither display there is no name.
    const std::tuple<std::string, std::string, std::string> rows[] = {
        {":0", "", "tavelin-_3a0"},
        {":0.0", "", "tavelin-_3a0.0"},
        {":10", "", "tavelin-_3a10"},
        {":0", "wayland-0", "tavelin-_3a0-wayland_2d0"},
        {"", "wayland-0", "tavelin--wayland_2d0"},
        {"", "/run/user/1000/wayland-1", "tavelin--_2frun_2fuser_2f1000_2fwayland_2d1"},
        {"", "", ""},
    };
    for (const auto &[display, wayland, name] : rows) {
        SCOPED_TRACE(display + " " + wayland);
        shell::InstanceEnvironment environment;
        environment.display = display;
        environment.waylandDisplay = wayland;
        EXPECT_EQ(shell::SocketName(environment), name);
    }
    // A socket address has room for about a hundred bytes of path, so a name of 200 characters
    // gives way to a hash of fixed length: "tavelin-h" and 16 digits, 25 characters in all.
    shell::InstanceEnvironment longer;
    longer.waylandDisplay = std::string(200, 'w');
    const std::string hashed = shell::SocketName(longer);
    EXPECT_EQ(hashed.size(), std::string("tavelin-h0123456789abcdef").size()) << hashed;
    // Only the last character differs, so the hash must cover the whole name and not just its
    // beginning.
    longer.waylandDisplay.back() = 'x';
    EXPECT_NE(shell::SocketName(longer), hashed);
}

TEST(InstanceHandOff, RoundTripsWithNamesMadeAbsoluteAndRefusesWhatNoStartSends)
{
    shell::InstanceEnvironment environment;
    environment.workingDirectory = "/home/u/work";
    environment.activationToken = "token-1";
    // The length is given because the text holds a zero byte, where a plain C string would end: 5
    // + 1 + 5 = 11.
    const std::string input("piped\0bytes", 11);
    const std::string bytes = shell::EncodeHandOff(
        {{File, "notes.txt"}, {File, "/etc/hosts"}, {StandardInput, input}, {File, "../up.txt"}},
        environment);

    // Relative names are joined to the sender's working folder, since the running editor may have
    // another. "../up.txt" is joined but not shortened: if the folder is a link, dropping
    // "work/.." could name a different file.
    shell::HandOff decoded;
    ASSERT_EQ(shell::DecodeHandOff(bytes, decoded), shell::Decoded::Complete);
    EXPECT_EQ(decoded,
              (shell::HandOff{{{File, "/home/u/work/notes.txt"},
                               {File, "/etc/hosts"},
                               {StandardInput, input},
                               {File, "/home/u/work/../up.txt"}},
                              "token-1"}));
    // Each cut, from no bytes up to all but the last, must read as Incomplete, so that a reader
    // gathering pieces knows to wait for more rather than give up.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        ASSERT_EQ(shell::DecodeHandOff(bytes.substr(0, length), decoded),
                  shell::Decoded::Incomplete);
    }
    // Puts a letter that is no known kind right after the first line. The loop below also tries a
    // foreign first line and one byte too many, which is refused rather than ignored.
    std::string unknownKind = bytes;
    unknownKind[unknownKind.find('\n') + 1] = 'Z';
    for (const std::string &wrong : {"GET / HTTP/1.1\r\n" + bytes, bytes + "F", unknownKind}) {
        SCOPED_TRACE(wrong.substr(0, 20));
        EXPECT_EQ(shell::DecodeHandOff(wrong, decoded), shell::Decoded::Invalid);
    }
}

// A start runs on a thread of its own, as another process would, while the test's event loop
// serves the running editor.
class HandOffTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        // The base makes and shows the main window the hand-offs arrive in.
        MainWindowFixture::SetUp();
        ASSERT_TRUE(runtime.isValid() && work.isValid());
        environment.runtimeDirectory = Local(runtime.path());
        environment.display = ":7";
        environment.workingDirectory = Local(work.path());
        environment.user = getuid();
        // Lies in the working folder, so the bare name "second.txt" in a hand-off resolves to this
        // file.
        QFile file(work.filePath("second.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("second");
    }

    // The thread writes into this struct by reference, so it must stay alive until the thread is
    // joined. The claim may be read only once done is true.
    struct Start
    {
        std::thread thread;
        std::atomic<bool> done = false;
        std::optional<InstanceClaim> claim;
    };
    // Starts a claim on its own thread; join it with Finish.
    void Claim(Start &start,
               const std::vector<DocumentArgument> &documents,
               std::chrono::milliseconds timeout = Patient)
    {
        // Encoded before the thread starts, which then has its own copy of the bytes. It still
        // reads the environment, so that must not change while a start runs.
        const std::string bytes = shell::EncodeHandOff(documents, environment);
        start.thread = std::thread([this, &start, bytes, timeout] {
            start.claim = shell::ClaimInstance(environment, bytes, timeout);
            // Set last: whoever sees it true also sees the finished claim.
            start.done = true;
        });
    }
    // Runs the event loop until the start is done.
    bool Finish(Start &start)
    {
        // Waiting with qWaitFor keeps events running. A bare join would stop the loop the server
        // answers from, and the start would wait in vain.
        const bool done = QTest::qWaitFor([&] { return start.done.load(); }, 30'000);
        if (start.thread.joinable())
            start.thread.join();
        return done;
    }
    std::vector<QString> Captions() const
    {
        std::vector<QString> captions;
        for (documents::frmChild *document : Workspace().Documents())
            captions.push_back(document->Caption());
        return captions;
    }
    // Puts the path together independently of the claim, so that a test can compare it with the
    // one the claim reports.
    QString SocketPath() const
    {
        return QFile::decodeName(QByteArray::fromStdString(
            environment.runtimeDirectory + "/" + shell::SocketName(environment) + ".socket"));
    }

    QTemporaryDir runtime;
    QTemporaryDir work;
    shell::InstanceEnvironment environment;
};

TEST_F(HandOffTest, ASecondStartHandsItsDocumentsToTheRunningEditorWhichComesToTheFront)
{
    InstanceClaim first = shell::ClaimInstance(environment, {}, Patient);
    ASSERT_EQ(first.Result(), Outcome::Listening) << first.Note();
    EXPECT_EQ(QFile::decodeName(QByteArray::fromStdString(first.SocketPath())), SocketPath());
    auto server = std::make_unique<shell::InstanceServer>(first, *window);
    // Minimized so that the checks below can tell that the hand-off brought the window back.
    window->showMinimized();

    // Far more than a socket holds at once: it goes over in many pieces.
    std::string piped(8 << 20, 'p');
    // Different first and last characters show whether the ends of the 8 MiB arrived in their
    // places.
    piped.front() = '<';
    piped.back() = '>';
    Start second;
    Claim(second, {{File, "second.txt"}, {StandardInput, piped}});
    ASSERT_TRUE(Finish(second));
    EXPECT_EQ(second.claim->Result(), Outcome::HandedOver) << second.claim->Note();
    // The window from the start stays as number 1 and the file counts as number 2, so the piped
    // text is "Untitled (3)".
    EXPECT_EQ(Captions(),
              (std::vector<QString>{"Untitled (1)", work.filePath("second.txt"), "Untitled (3)"}));
    // Compared inside EXPECT_TRUE so that a failure does not print both texts of 8 MiB.
    EXPECT_TRUE(ActiveBox().Document().Text() == piped);
    EXPECT_TRUE(Active().IsChanged());
    EXPECT_FALSE(window->isMinimized());
    // Activation comes through the window system and may take a few turns of the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.get(); }));

    // The editor that ends gives the name up: the next start listens at once.
    server.reset();
    EXPECT_FALSE(QFile::exists(SocketPath()));
    EXPECT_EQ(shell::ClaimInstance(environment, {}, Patient).Result(), Outcome::Listening);
}

TEST_F(HandOffTest, TheListeningSocketIsNotInheritedByProgramsTheEditorStarts)
{
    InstanceClaim claim = shell::ClaimInstance(environment, {}, Patient);
    ASSERT_EQ(claim.Result(), Outcome::Listening);
    // The caller owns the descriptor from here on and closes it below.
    const int listener = claim.TakeListener();
    // A child that inherited the listener would keep it open after the editor ended, and new
    // starts would connect to a socket nobody serves.
    EXPECT_TRUE(fcntl(listener, F_GETFD) & FD_CLOEXEC);
    close(listener);
}

TEST_F(HandOffTest, ADeadEditorsSocketDoesNotBlockTheNextStart)
{
    // Bound and never listened on, as a killed editor leaves it.
    const int dead = socket(AF_UNIX, SOCK_STREAM, 0);
    // Zeroed, so the path copied in below ends with a zero byte.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = Local(SocketPath());
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(bind(dead, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    // Closing a bound socket leaves its file on disk. A later bind to the same path fails while
    // that file is there, so the next start has to clear it away first.
    close(dead);
    ASSERT_TRUE(QFile::exists(SocketPath()));

    const InstanceClaim claim = shell::ClaimInstance(environment, {}, Patient);
    EXPECT_EQ(claim.Result(), Outcome::Listening) << claim.Note();
}

TEST_F(HandOffTest, TwoStartsAtOnceEndWithOneEditorThatHasTheOthersFiles)
{
    Start one, two;
    Claim(one, {{File, "second.txt"}});
    Claim(two, {{File, "second.txt"}});
    std::unique_ptr<shell::InstanceServer> server;
    // Whichever listens becomes the running editor; the other hands over to it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The server must be made while the wait goes on: the start that lost is not done
            // until somebody answers it.
            for (Start *start : {&one, &two}) {
                if (!server && start->done && start->claim->Result() == Outcome::Listening)
                    server = std::make_unique<shell::InstanceServer>(*start->claim, *window);
            }
            return one.done && two.done;
        },
        30'000));
    Finish(one);
    Finish(two);
    std::vector<Outcome> outcomes{one.claim->Result(), two.claim->Result()};
    // Either start may win, so the outcomes are sorted; the expected order relies on HandedOver
    // coming before Listening in the enum.
    std::sort(outcomes.begin(), outcomes.end());
    EXPECT_EQ(outcomes, (std::vector<Outcome>{Outcome::HandedOver, Outcome::Listening}));
    // The file appears once, from the start that handed over. The winner's own documents are not
    // opened, since the test made its window without them.
    EXPECT_EQ(Captions(), (std::vector<QString>{"Untitled (1)", work.filePath("second.txt")}));
}

TEST_F(HandOffTest, AHandOffWaitsForAModalDialogAndOneThatGaveUpMeanwhileIsDropped)
{
    InstanceClaim first = shell::ClaimInstance(environment, {}, Patient);
    ASSERT_EQ(first.Result(), Outcome::Listening);
    const shell::InstanceServer server(first, *window);
    QDialog prompt(window.get());
    prompt.setModal(true);
    prompt.show();
    // The test means nothing unless the dialog really blocks the main window.
    ASSERT_EQ(QApplication::activeModalWidget(), &prompt);

    Start impatient, waiting;
    // Gives up after 200 ms with the dialog still open, and so ends Alone: neither handed over nor
    // listening.
    Claim(impatient, {{StandardInput, "impatient"}}, std::chrono::milliseconds(200));
    ASSERT_TRUE(Finish(impatient));
    EXPECT_EQ(impatient.claim->Result(), Outcome::Alone);
    Claim(waiting, {{File, "second.txt"}});
    // Nothing opens under the modal dialog, however long it stays.
    QTest::qWait(500);
    EXPECT_FALSE(waiting.done);
    EXPECT_EQ(Captions(), std::vector<QString>{"Untitled (1)"});

    prompt.close();
    ASSERT_TRUE(Finish(waiting));
    EXPECT_EQ(waiting.claim->Result(), Outcome::HandedOver);
    // Had the hand-off that gave up been kept, its text would show here as one more untitled
    // window.
    EXPECT_EQ(Captions(), (std::vector<QString>{"Untitled (1)", work.filePath("second.txt")}));
}

} // namespace
