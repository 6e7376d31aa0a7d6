// The table of Qt's options is what Qt 6.4 takes out of argv (QGuiApplication, QApplication and
// the xcb platform): a name that Qt reads with a value swallows the next argument, so a file named
// there would never open, and a name Qt does not know is ours to refuse.
#include "shell/CommandLine.h"

#include "core/TextFormat.h"
#include "documents/DocumentFiles.h"
#include "documents/Workspace.h"
#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"
#include "platform/MemoryGuard.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <istream>
#include <memory>
#include <ostream>
#include <string_view>
#include <utility>

namespace shell {

namespace {

// Names stand without dashes, because QtOptionOf strips them before it looks here. These take no
// value, so the argument after one is read on its own.
constexpr std::array<std::string_view, 5> QtFlags{
    "reverse", "widgetcount", "nograb", "dograb", "testability"};
constexpr std::array<std::string_view, 17> QtOptionsWithValue{"platform",
                                                              "platformpluginpath",
                                                              "platformtheme",
                                                              "plugin",
                                                              "qwindowgeometry",
                                                              "qwindowicon",
                                                              "qwindowtitle",
                                                              "session",
                                                              "style",
                                                              "stylesheet",
                                                              "qmljsdebugger",
                                                              "display",
                                                              "name",
                                                              "geometry",
                                                              "title",
                                                              "icon",
                                                              "visual"};
// Those Qt also reads as "-name=value".
constexpr std::array<std::string_view, 3> QtOptionsWithEquals{
    "style", "stylesheet", "qmljsdebugger"};

// The match is exact and case-sensitive. N is deduced, so tables of different lengths share one
// search.
template<std::size_t N>
bool Among(const std::array<std::string_view, N> &names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Tells the parser how far to skip: None refuses the argument, Flag passes over it alone,
// WithValue passes over the next one too.
enum class QtOption { None, Flag, WithValue };

// Qt reads "--name" as "-name".
QtOption QtOptionOf(std::string_view argument)
{
    // The argument must start with a dash; ParseCommandLine has dealt with "-" and "--" by then,
    // so a name is left. "--style" and "-style" both become "style".
    std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
    if (Among(QtFlags, name))
        return QtOption::Flag;
    if (Among(QtOptionsWithValue, name))
        return QtOption::WithValue;
    // "-style=x" carries its value inside, so it counts as a Flag and the next argument is not
    // swallowed. "-platform=x" gives None, since "platform" is not among the names read with an
    // equals sign.
    const std::size_t equals = name.find('=');
    if (equals != std::string_view::npos && Among(QtOptionsWithEquals, name.substr(0, equals)))
        return QtOption::Flag;
    return QtOption::None;
}

} // namespace

// Only sorts the arguments: nothing is read, printed or opened here. AnswerCommandLine acts on the
// result, then OpenDocumentArguments takes its documents.
CommandLine ParseCommandLine(const std::vector<std::string> &arguments)
{
    CommandLine line;
    // Without a "--" Qt may read everything, so the count starts at the full size and is cut only
    // when "--" turns up.
    line.qtArgumentCount = static_cast<int>(arguments.size());
    bool help = false;
    bool version = false;
    bool optionsEnded = false;
    for (std::size_t n = 1; n < arguments.size(); ++n) {
        const std::string &argument = arguments[n];
        // Tested before the dash checks below, which would otherwise take "-" for an option, or
        // for a file name once the options have ended.
        if (argument == "-") {
            line.documents.push_back({DocumentArgument::Kind::StandardInput, {}});
        } else if (optionsEnded || !argument.starts_with('-')) {
            line.documents.push_back({DocumentArgument::Kind::File, argument});
        } else if (argument == "--") {
            // Reached only for the first "--"; a later one is caught by the branch above and names
            // a file. In "tavelin -reverse -- a.txt" n is 2 here, so Qt gets the program's name
            // and "-reverse".
            optionsEnded = true;
            line.qtArgumentCount = static_cast<int>(n);
        } else if (argument == "--help" || argument == "-h") {
            help = true;
        } else if (argument == "--version") {
            version = true;
        } else if (argument == NewWindowOption) {
            line.newWindow = true;
        } else if (const QtOption option = QtOptionOf(argument); option != QtOption::None) {
            // Qt takes the value only where there is one before "--".
            if (option == QtOption::WithValue && n + 1 < arguments.size()
                && arguments[n + 1] != "--")
                ++n;
        } else if (line.error.empty()) {
            // Only the first unknown option is reported; the scan goes on, but later ones leave
            // the message alone.
            line.error = "tavelin: unknown option '" + argument + "'";
        }
    }
    // Decided after the whole scan, so the order of the arguments does not matter: "--help -x" is
    // an error just as "-x --help" is.
    if (!line.error.empty())
        line.action = CommandLine::Action::Error;
    else if (help)
        line.action = CommandLine::Action::Help;
    else if (version)
        line.action = CommandLine::Action::Version;
    return line;
}

std::string UsageText()
{
    return "Usage: tavelin [OPTION]... [FILE]...\n"
           "Open each FILE in a document window of its own; with no FILE, an empty document.\n"
           "A FILE of - reads standard input into an untitled document.\n"
           "When this user's editor already runs on this display, the files open there.\n"
           "\n"
           "  -h, --help       show this help and exit\n"
           "      --version    show the version and exit\n"
           "      --new-window start an editor of its own, even when one runs already\n"
           "      --           end the options: every later argument names a file\n"
           "\n"
           "Qt's own options (-style NAME, -reverse, -platform NAME, ...) may stand before --.\n";
}

std::string VersionText()
{
    return "Tavelin " TAVELIN_VERSION "\n";
}

// Fills the documents of line in place, so it must run before they are handed to
// OpenDocumentArguments, or standard input opens as empty text.
std::optional<int>
AnswerCommandLine(CommandLine &line, std::istream &in, std::ostream &out, std::ostream &err)
{
    switch (line.action) {
    case CommandLine::Action::Help:
        out << UsageText();
        return 0;
    case CommandLine::Action::Version:
        out << VersionText();
        return 0;
    case CommandLine::Action::Error:
        err << line.error << "\n" << UsageText();
        return 2;
    case CommandLine::Action::Run:
        break;
    }
    for (DocumentArgument &document : line.documents) {
        if (document.kind != DocumentArgument::Kind::StandardInput)
            continue;
        // In blocks: one character at a time costs seconds for a large input.
        std::array<char, 1 << 16> block;
        // The last, short block makes read fail yet still holds bytes, which gcount reports. For
        // 70000 bytes the first pass takes 65536, the second fails with 4464, and the third gets 0
        // and ends the loop.
        while (in.read(block.data(), block.size()) || in.gcount() > 0)
            document.bytes.append(block.data(), static_cast<std::size_t>(in.gcount()));
        // The end of one input, as Ctrl+D at a terminal gives it; the next "-" reads on.
        in.clear();
    }
    return std::nullopt;
}

std::vector<DocumentArgument> FileArguments(const std::vector<std::string> &names)
{
    std::vector<DocumentArgument> documents;
    for (const std::string &name : names)
        documents.push_back({DocumentArgument::Kind::File, name});
    return documents;
}

namespace {

void OpenStandardInput(documents::Workspace &workspace, std::string text)
{
    // Owns the new window until its text is in. If loading throws, release is not reached and the
    // half-filled window is deleted on the way out.
    std::unique_ptr<documents::frmChild> window(workspace.NewDocument());
    const platform::MemoryGuard guard(
        workspace.System(),
        &workspace.MainWindow(),
        {platform::NotEnoughMemoryText(QStringLiteral("read standard input")),
         QStringLiteral("Open File")});
    guard.Run([&] {
        // Asked before the text is moved from on the next step; afterwards its content can't be
        // relied on.
        const bool changed = !text.empty();
        // Piped bytes are read as a file's are, so UTF-8 stays UTF-8 and LF stays LF.
        core::FileText file = core::ReadFileText(std::move(text));
        window->txtEdit().LoadText(std::move(file));
        // Comes after LoadText so that this value is the one that stands once the text is in.
        window->SetIsChanged(changed);
        // Loading is done, so the window must outlive this function; without this it would be
        // deleted on return.
        window.release();
    });
}

} // namespace

// Names gather until a standard input document or the end of the list. For "a b - c", a and b open
// together, then standard input, then c.
void OpenDocumentArguments(documents::Workspace &workspace,
                           const std::vector<DocumentArgument> &documents)
{
    // Named files go in batches, as many windows at once as stand together.
    std::vector<std::string> names;
    const auto openNames = [&] {
        // The exchange hands the batch over and leaves names empty for the next one. The check
        // skips an empty batch, as when "-" comes first or twice in a row.
        if (!names.empty())
            documents::OpenNamedFiles(workspace, std::exchange(names, {}));
    };
    for (const DocumentArgument &document : documents) {
        if (document.kind == DocumentArgument::Kind::File) {
            names.push_back(document.bytes);
        } else {
            // Files named earlier must open before this document, or the windows would not follow
            // command-line order.
            openNames();
            OpenStandardInput(workspace, document.bytes);
        }
    }
    // Opens the names after the last standard input document, or all of them when there was none.
    openNames();
}

} // namespace shell
