// The editor's command line: its own options, the options Qt reads, and the documents to open,
// from a named file or from standard input.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace documents {
class Workspace;
}

namespace shell {

inline constexpr char NewWindowOption[] = "--new-window";

// One document the command line asks for.
struct DocumentArgument
{
    enum class Kind { File, StandardInput };
    Kind kind = Kind::File;
    // The name as given (bytes); for standard input, the text read from it.
    std::string bytes;

    bool operator==(const DocumentArgument &) const = default;
};

struct CommandLine
{
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    // With Error: "tavelin: unknown option '-x'".
    std::string error;
    bool newWindow = false;
    // argv's first entries that Qt may read: the program's name and everything before "--".
    int qtArgumentCount = 1;
    // In command-line order; a standard input document holds no text until it is read.
    std::vector<DocumentArgument> documents;
};

// arguments[0] is the program's name. Before "--", Qt's own options (-style NAME, -reverse,
// -platform NAME, ...) are Qt's and skipped with their values, exactly as Qt 6 takes them out of
// argv; any other argument that starts with "-" is an unknown option, and an unknown option
// outweighs --help, which outweighs --version. "-" is standard input, also after "--".
CommandLine ParseCommandLine(const std::vector<std::string> &arguments);

std::string UsageText();
std::string VersionText();

// When the command ends here, prints what it asks for (the usage or the version on out; an error
// and the usage on err) and gives the exit code: 0, or 2 for an error. Otherwise reads standard
// input, to its end, into each document that asks for it in turn (so a second "-" gets what
// follows the first end of input), and gives nullopt.
std::optional<int>
AnswerCommandLine(CommandLine &line, std::istream &in, std::ostream &out, std::ostream &err);

// Names (bytes) as the system gives them: from a drop, say.
std::vector<DocumentArgument> FileArguments(const std::vector<std::string> &names);

// Opens each document in a window of its own, in order, the last one active: files as
// documents::OpenNamedFiles opens them, standard input as an untitled document that asks to be
// saved when it is closed (the text exists nowhere else), unless it is empty.
void OpenDocumentArguments(documents::Workspace &workspace,
                           const std::vector<DocumentArgument> &documents);

} // namespace shell
