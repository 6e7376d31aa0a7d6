// One running editor per user and display: a second start hands its documents to the first
// through a local socket in a folder that only this user may enter, and ends. This is the side
// that runs before any window exists; InstanceServer is the running editor's side.
#pragma once

#include "shell/CommandLine.h"

#include <chrono>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace shell {

// What decides which editor a start shares, and what it hands over beside the documents.
struct InstanceEnvironment
{
    std::string runtimeDirectory;   // $XDG_RUNTIME_DIR; "" when unset
    std::string temporaryDirectory; // where a private folder stands in for it
    std::string display;            // $DISPLAY
    std::string waylandDisplay;     // $WAYLAND_DISPLAY
    std::string workingDirectory;   // relative names are taken from here; "" when unknown
    // $XDG_ACTIVATION_TOKEN: with it a Wayland compositor lets the running editor take the focus.
    std::string activationToken;
    uid_t user = 0;

    static InstanceEnvironment OfThisProcess();
};

// runtimeDirectory where it is a folder of this user's (not a link) that no one else may enter;
// otherwise temporaryDirectory/tavelin-UID, made with mode 0700 when missing. "" where neither is
// safe: the runtime folder open to others and the stand-in another user's, or a link.
std::string PrivateFolder(const InstanceEnvironment &environment);
// "tavelin-" and both displays, each byte outside [A-Za-z0-9.] written as _XX, so that two
// displays never share a name; a long name is shortened to a hash. "" without a display.
std::string SocketName(const InstanceEnvironment &environment);

// What one start hands to another.
struct HandOff
{
    std::vector<DocumentArgument> documents; // names absolute
    std::string activationToken;

    bool operator==(const HandOff &) const = default;
};

// Relative names become absolute against the environment's working folder.
std::string EncodeHandOff(const std::vector<DocumentArgument> &documents,
                          const InstanceEnvironment &environment);
enum class Decoded { Incomplete, Complete, Invalid };
// Complete once the whole hand-off has arrived; Invalid for bytes no start of ours sends.
Decoded DecodeHandOff(std::string_view bytes, HandOff &handOff);
// What the running editor answers once the documents are open in it.
inline constexpr char HandOffTaken = 'K';

class InstanceClaim
{
public:
    enum class Outcome { Alone, HandedOver, Listening };

    InstanceClaim() = default;
    // A start that does not share, and why ("" where it was not asked to).
    static InstanceClaim Alone(std::string note);
    ~InstanceClaim();
    InstanceClaim(InstanceClaim &&other) noexcept;
    InstanceClaim &operator=(InstanceClaim &&other) noexcept;
    InstanceClaim(const InstanceClaim &) = delete;
    InstanceClaim &operator=(const InstanceClaim &) = delete;

    Outcome Result() const { return m_outcome; }
    // With Alone, why the start does not share: "" where it was not asked to.
    const std::string &Note() const { return m_note; }
    // With Listening: the socket's path, and the socket, which the caller owns from then on.
    const std::string &SocketPath() const { return m_path; }
    int TakeListener();

private:
    friend InstanceClaim
    ClaimInstance(const InstanceEnvironment &, std::string_view, std::chrono::milliseconds);

    Outcome m_outcome = Outcome::Alone;
    std::string m_note;
    std::string m_path;
    int m_listener = -1;
};

// Where this user's editor runs on this display: hands it the encoded hand-off and gives
// HandedOver once it has answered. Otherwise listens on the socket, a dead one (left by a
// killed editor) removed first, and gives Listening. Two starts at once are taken one after the
// other, so one listens and the other hands over. Alone where there is no safe folder or no
// display, or the running editor did not take the documents within answerTimeout.
InstanceClaim ClaimInstance(const InstanceEnvironment &environment,
                            std::string_view handOff,
                            std::chrono::milliseconds answerTimeout);
// The command line's claim: Alone without a word for --new-window, and Alone with a note
// where the working folder is unknown, since relative names would name other files there.
InstanceClaim ClaimInstance(const CommandLine &line);

} // namespace shell
