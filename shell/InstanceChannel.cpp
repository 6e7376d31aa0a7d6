// Plain POSIX calls: this runs before the application object exists, so that a second start costs
// no connection to the display. The hand-off is a magic line, then records of a kind byte, a
// length of eight bytes (least significant first) and that many bytes, and an end record.
#include "shell/InstanceChannel.h"

#include "documents/PosixFile.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace shell {

namespace {

using documents::Descriptor;

// DecodeHandOff compares this line byte for byte, so two builds whose lines differ refuse each
// other's hand-offs. A change to the record layout needs a new line here.
constexpr std::string_view Magic = "tavelin hand-off 1\n";
constexpr char FileRecord = 'F';
constexpr char InputRecord = 'S';
constexpr char TokenRecord = 'A';
constexpr char EndRecord = 'E';
constexpr std::size_t LengthBytes = 8;
// Longer escaped displays are hashed, so the path fits a socket address.
constexpr std::size_t LongestDisplayName = 48;

// An unset variable and an empty one both give "", so callers test only for emptiness; a
// std::string must not be built from the null that getenv returns.
std::string Variable(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

// A folder of the user's own, not a link, that no one else may enter.
bool IsPrivateFolder(const std::string &path, uid_t user)
{
    // lstat looks at the link itself, so a link to a folder fails S_ISDIR. The mask covers the
    // group's and others' bits: 0700 & 077 is 0 and passes, 0750 & 077 is 050 and does not.
    struct stat status = {};
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == user
           && (status.st_mode & 077) == 0;
}

// A file record for "/a" is 'F', the bytes 02 00 00 00 00 00 00 00, then "/a": eleven bytes in
// all. The explicit length lets a value hold any byte, line breaks and zeros included.
void AppendRecord(std::string &out, char kind, std::string_view bytes)
{
    out += kind;
    std::uint64_t length = bytes.size();
    for (std::size_t n = 0; n < LengthBytes; ++n, length >>= 8)
        out += static_cast<char>(length & 0xFF);
    out += bytes;
}

// ":0" becomes "_3a0". The underscore is itself escaped, as "_5f", so different inputs cannot give
// the same result, and a slash cannot get into the file name.
std::string Escaped(std::string_view display)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string escaped;
    for (const char c : display) {
        // char may be signed; without the cast a byte above 0x7F would shift to a negative index
        // into Hex.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')
            || (byte >= '0' && byte <= '9') || byte == '.') {
            escaped += c;
        } else {
            escaped += '_';
            escaped += Hex[byte >> 4];
            escaped += Hex[byte & 0xF];
        }
    }
    return escaped;
}

// FNV-1a: the same name in every build, unlike std::hash.
std::string Hashed(std::string_view text)
{
    // The multiplication is meant to wrap modulo 2^64, which unsigned arithmetic guarantees. The
    // result is "h" and sixteen digits, highest first with leading zeros kept, so 17 characters
    // whatever the input.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    static constexpr char Hex[] = "0123456789abcdef";
    std::string hex = "h";
    for (int shift = 60; shift >= 0; shift -= 4)
        hex += Hex[(hash >> shift) & 0xF];
    return hex;
}

bool SocketAddress(const std::string &path, sockaddr_un &address)
{
    address = {};
    address.sun_family = AF_UNIX;
    // A path exactly as long as sun_path is refused too, because the terminating zero copied below
    // needs the last byte.
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// A peer of another user is never handed anything.
bool PeerIsUser(int fd, uid_t user)
{
    // The kernel fills in these credentials, not the peer. A failed query counts as another user.
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0
           && credentials.uid == user;
}

// One send may take only part of the bytes, so the rest is sent again from where it stopped. An
// interrupted call is repeated, while a timeout set by SetTimeouts arrives as an error and ends
// the transfer with false.
bool SendAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        // MSG_NOSIGNAL: an editor that goes away mid-way gives an error, not SIGPIPE.
        const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Both directions give up after timeout, so a running editor that is stuck stops no start.
void SetTimeouts(int fd, std::chrono::milliseconds timeout)
{
    // 1500 ms becomes 1 s and 500000 µs. The limit holds for a single send or recv, not for the
    // whole hand-off, and a timeout of zero would mean waiting without limit.
    timeval limit{};
    limit.tv_sec = static_cast<time_t>(timeout.count() / 1000);
    limit.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
}

bool HandOver(int fd, std::string_view handOff, std::chrono::milliseconds timeout)
{
    SetTimeouts(fd, timeout);
    if (!SendAll(fd, handOff))
        return false;
    // A connection closed without an answer makes recv give 0, and a timeout gives -1; both count
    // as not taken, so the caller opens the documents itself.
    char answer = 0;
    ssize_t got;
    do {
        got = recv(fd, &answer, 1, 0);
    } while (got < 0 && errno == EINTR);
    return got == 1 && answer == HandOffTaken;
}

// Takes over the socket's name: whatever is left there is a dead editor's, since the claim's lock
// is held and no one answered. Gives the listening socket, or -1.
int Listen(const std::string &path, const sockaddr_un &address)
{
    // Only a socket is removed. Anything else under that name stays, and bind then fails, which
    // the caller reports.
    struct stat status = {};
    if (lstat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode))
        unlink(path.c_str());
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return -1;
    if (bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0
        || listen(listener, SOMAXCONN) != 0) {
        // close may overwrite errno, which ClaimInstance still needs for its note.
        const int error = errno;
        close(listener);
        errno = error;
        return -1;
    }
    return listener;
}

} // namespace

InstanceEnvironment InstanceEnvironment::OfThisProcess()
{
    InstanceEnvironment environment;
    environment.runtimeDirectory = Variable("XDG_RUNTIME_DIR");
    environment.temporaryDirectory = Variable("TMPDIR");
    if (environment.temporaryDirectory.empty())
        environment.temporaryDirectory = "/tmp";
    environment.display = Variable("DISPLAY");
    environment.waylandDisplay = Variable("WAYLAND_DISPLAY");
    environment.activationToken = Variable("XDG_ACTIVATION_TOKEN");
    // When getcwd fails, for instance on a path that does not fit, workingDirectory stays "",
    // which ClaimInstance takes as unknown.
    std::array<char, 4096> folder{};
    if (getcwd(folder.data(), folder.size()))
        environment.workingDirectory = folder.data();
    environment.user = getuid();
    return environment;
}

std::string PrivateFolder(const InstanceEnvironment &environment)
{
    if (!environment.runtimeDirectory.empty()
        && IsPrivateFolder(environment.runtimeDirectory, environment.user))
        return environment.runtimeDirectory;
    if (environment.temporaryDirectory.empty())
        return {};
    const std::string standIn
        = environment.temporaryDirectory + "/tavelin-" + std::to_string(environment.user);
    // mkdir never follows a link, and one that fails because the name exists leaves the check
    // below to say whose it is.
    mkdir(standIn.c_str(), 0700);
    return IsPrivateFolder(standIn, environment.user) ? standIn : std::string();
}

std::string SocketName(const InstanceEnvironment &environment)
{
    if (environment.display.empty() && environment.waylandDisplay.empty())
        return {};
    // "-" is never part of an escaped name, so it parts the two unmistakably.
    std::string displays = Escaped(environment.display);
    // Display ":0" with Wayland display "wayland-0" gives "tavelin-_3a0-wayland_2d0".
    if (!environment.waylandDisplay.empty())
        displays += "-" + Escaped(environment.waylandDisplay);
    // The hash is taken over the raw names, with a zero byte between them so that "ab" and "c" do
    // not hash the same text as "a" and "bc".
    if (displays.size() > LongestDisplayName)
        displays = Hashed(environment.display + '\0' + environment.waylandDisplay);
    return "tavelin-" + displays;
}

// Documents keep their order. With the working folder "/tmp", "a.txt" is sent as "/tmp/a.txt";
// parts such as ".." are left as they are.
std::string EncodeHandOff(const std::vector<DocumentArgument> &documents,
                          const InstanceEnvironment &environment)
{
    std::string out(Magic);
    for (const DocumentArgument &document : documents) {
        if (document.kind == DocumentArgument::Kind::StandardInput) {
            AppendRecord(out, InputRecord, document.bytes);
        } else if (document.bytes.starts_with('/')) {
            AppendRecord(out, FileRecord, document.bytes);
        } else {
            AppendRecord(out, FileRecord, environment.workingDirectory + "/" + document.bytes);
        }
    }
    if (!environment.activationToken.empty())
        AppendRecord(out, TokenRecord, environment.activationToken);
    // The end has to be marked in the bytes themselves: the sender keeps the connection open for
    // the answer, so the receiver cannot wait for it to close.
    AppendRecord(out, EndRecord, {});
    return out;
}

// Meant to be called again with everything received so far, from the first byte on. handOff is
// written only when the result is Complete.
Decoded DecodeHandOff(std::string_view bytes, HandOff &handOff)
{
    // A beginning that still matches, such as "tave", waits for more; a first byte that differs is
    // Invalid at once.
    if (bytes.size() < Magic.size())
        return Magic.starts_with(bytes) ? Decoded::Incomplete : Decoded::Invalid;
    if (!bytes.starts_with(Magic))
        return Decoded::Invalid;
    bytes.remove_prefix(Magic.size());
    // Nothing is copied before the end has come: a large text arrives in many pieces, and each
    // piece looks at the whole again.
    std::vector<std::pair<char, std::string_view>> records;
    for (;;) {
        if (bytes.size() < 1 + LengthBytes)
            return Decoded::Incomplete;
        const char kind = bytes[0];
        std::uint64_t length = 0;
        // The length stands in bytes[1] to bytes[8], lowest first, so it is read from the back: 02
        // 01 and six zeros give 0x0102, or 258.
        for (std::size_t n = LengthBytes; n > 0; --n)
            length = (length << 8) | static_cast<unsigned char>(bytes[n]);
        bytes.remove_prefix(1 + LengthBytes);
        if (kind == EndRecord) {
            // An end record carries no value and must be the last thing sent.
            if (length != 0 || !bytes.empty())
                return Decoded::Invalid;
            break;
        }
        // Checked before the length, so an unknown kind is refused at once instead of waiting for
        // bytes that may not come.
        if (kind != FileRecord && kind != InputRecord && kind != TokenRecord)
            return Decoded::Invalid;
        if (length > bytes.size())
            return Decoded::Incomplete;
        // The views point into the caller's bytes, which stay in place until this call returns.
        records.emplace_back(kind, bytes.substr(0, length));
        bytes.remove_prefix(length);
    }
    HandOff decoded;
    for (const auto &[kind, value] : records) {
        // Should several tokens come, the last one counts.
        if (kind == TokenRecord)
            decoded.activationToken = value;
        else
            decoded.documents.push_back({kind == FileRecord ? DocumentArgument::Kind::File
                                                            : DocumentArgument::Kind::StandardInput,
                                         std::string(value)});
    }
    handOff = std::move(decoded);
    return Decoded::Complete;
}

// The claim owns the listening socket until TakeListener hands it on; -1 stands for none.
InstanceClaim::~InstanceClaim()
{
    if (m_listener >= 0)
        close(m_listener);
}

// The source is left with -1, so its destructor does not close the descriptor that has moved here.
InstanceClaim::InstanceClaim(InstanceClaim &&other) noexcept
    : m_outcome(other.m_outcome)
    , m_note(std::move(other.m_note))
    , m_path(std::move(other.m_path))
    , m_listener(std::exchange(other.m_listener, -1))
{}

InstanceClaim &InstanceClaim::operator=(InstanceClaim &&other) noexcept
{
    // Without this test, assigning a claim to itself would close its own socket.
    if (this != &other) {
        if (m_listener >= 0)
            close(m_listener);
        m_outcome = other.m_outcome;
        m_note = std::move(other.m_note);
        m_path = std::move(other.m_path);
        m_listener = std::exchange(other.m_listener, -1);
    }
    return *this;
}

int InstanceClaim::TakeListener()
{
    // A second call gives -1, and the destructor no longer closes the socket.
    return std::exchange(m_listener, -1);
}

InstanceClaim InstanceClaim::Alone(std::string note)
{
    InstanceClaim claim;
    claim.m_note = std::move(note);
    return claim;
}

// Finds the socket's path, takes the lock, then tries to connect: an answering editor gets the
// hand-off, and a free name is listened on. Every failure ends in Alone, so the start can still
// open its documents.
InstanceClaim ClaimInstance(const InstanceEnvironment &environment,
                            std::string_view handOff,
                            std::chrono::milliseconds answerTimeout)
{
    const std::string name = SocketName(environment);
    if (name.empty())
        return InstanceClaim::Alone({});
    const std::string folder = PrivateFolder(environment);
    if (folder.empty())
        return InstanceClaim::Alone("no folder of this user's own was found for the editor's "
                                    "socket, so this editor runs on its own");
    const std::string path = folder + "/" + name + ".socket";
    sockaddr_un address;
    if (!SocketAddress(path, address))
        return InstanceClaim::Alone("the path of the editor's socket is too long: " + path);

    // The lock makes "connect, or else take the name" one step for starts that meet.
    const std::string lockPath = folder + "/" + name + ".lock";
    // O_NOFOLLOW makes a link under this name fail to open. The lock file is left behind on
    // purpose: if it were removed, one start could hold the lock on the old file while another
    // locked a new one.
    const Descriptor lock(open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lock.valid() || flock(lock.get(), LOCK_EX) != 0)
        return InstanceClaim::Alone("could not lock " + lockPath + ": " + std::strerror(errno));
    Descriptor peer(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!peer.valid())
        return InstanceClaim::Alone(std::string("no socket: ") + std::strerror(errno));
    if (connect(peer.get(), reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0) {
        // Released before the hand-off, since the name is taken and the wait for an answer may
        // last the full timeout; other starts need not queue behind it.
        flock(lock.get(), LOCK_UN);
        if (!PeerIsUser(peer.get(), environment.user))
            return InstanceClaim::Alone("the editor's socket " + path + " is another user's");
        if (HandOver(peer.get(), handOff, answerTimeout)) {
            InstanceClaim claim;
            claim.m_outcome = InstanceClaim::Outcome::HandedOver;
            return claim;
        }
        return InstanceClaim::Alone("the running editor did not take the files, so they open in "
                                    "an editor of their own");
    }
    // ECONNREFUSED means a socket file on which no one listens, ENOENT no file at all; in both
    // cases the name is free to take. Other errors do not show that. errno must still be the one
    // from connect here.
    if (errno != ECONNREFUSED && errno != ENOENT)
        return InstanceClaim::Alone("could not reach " + path + ": " + std::strerror(errno));
    // The lock is still held here, so a start waiting for it finds this listener when it connects.
    const int listener = Listen(path, address);
    if (listener < 0)
        return InstanceClaim::Alone("could not listen on " + path + ": " + std::strerror(errno));
    InstanceClaim claim;
    claim.m_outcome = InstanceClaim::Outcome::Listening;
    // The path goes along because InstanceServer removes the socket's file when it ends.
    claim.m_path = path;
    claim.m_listener = listener;
    return claim;
}

InstanceClaim ClaimInstance(const CommandLine &line)
{
    if (line.newWindow)
        return InstanceClaim::Alone({});
    const InstanceEnvironment environment = InstanceEnvironment::OfThisProcess();
    if (environment.workingDirectory.empty())
        return InstanceClaim::Alone("the working folder is unknown, so the files open in an "
                                    "editor of their own");
    // An editor that is showing a modal dialog holds back its answer until the dialog closes, so
    // after ten seconds of that this start opens its files itself.
    constexpr std::chrono::seconds AnswerTimeout{10};
    return ClaimInstance(environment, EncodeHandOff(line.documents, environment), AnswerTimeout);
}

} // namespace shell
