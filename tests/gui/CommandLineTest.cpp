// The command line as a table: the editor's options, Qt's options and their values, "--" and "-";
// then what a command that ends at once prints, and standard input read into its documents.
#include "shell/CommandLine.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using shell::CommandLine;
using shell::DocumentArgument;
using Action = CommandLine::Action;

DocumentArgument F(const char *name)
{
    return {DocumentArgument::Kind::File, name};
}
// As the parser leaves it: the bytes stay empty until AnswerCommandLine reads standard input into
// them.
const DocumentArgument In{DocumentArgument::Kind::StandardInput, {}};

struct ParseRow
{
    std::vector<std::string> arguments; // after the program's name
    Action action;
    std::vector<DocumentArgument> documents;
    // Covers all that stands before the first "--", files and the editor's own options included:
    // "a.txt", "--", "b.txt" gives 2, for tavelin and a.txt.
    int qtArgumentCount; // counting the program's name
    bool newWindow = false;
    std::string error = {};
};

// An unknown option outranks --help, and the first one is the one reported. A Qt option that takes
// a value uses up the next argument, so x.txt after -style is not a document; "--" is not taken as
// such a value and still ends the options.
const ParseRow ParseRows[] = {
    {{}, Action::Run, {}, 1},
    {{"a.txt", "dir/b.txt"}, Action::Run, {F("a.txt"), F("dir/b.txt")}, 3},
    {{"--help"}, Action::Help, {}, 2},
    {{"a.txt", "-h"}, Action::Help, {F("a.txt")}, 3},
    {{"--version"}, Action::Version, {}, 2},
    {{"--version", "--help"}, Action::Help, {}, 3},
    {{"-x"}, Action::Error, {}, 2, false, "tavelin: unknown option '-x'"},
    {{"--help", "--bogus", "-y"}, Action::Error, {}, 4, false, "tavelin: unknown option '--bogus'"},
    // Qt reads this form with "=" only for a few of its options.
    {{"-platform=xcb"}, Action::Error, {}, 2, false, "tavelin: unknown option '-platform=xcb'"},
    {{"--new-window", "a.txt"}, Action::Run, {F("a.txt")}, 3, true},
    // Qt's options and the values it takes with them are Qt's.
    {{"-style", "x.txt", "a.txt"}, Action::Run, {F("a.txt")}, 4},
    {{"-style=fusion", "--reverse", "-platform", "xcb", "a.txt"}, Action::Run, {F("a.txt")}, 6},
    {{"-qwindowtitle", "T", "-display", ":1", "-widgetcount"}, Action::Run, {}, 6},
    // After "--" nothing is an option, Qt's included, and Qt is not shown it.
    {{"--", "-reverse", "-style", "x.txt", "--help", "--"},
     Action::Run,
     {F("-reverse"), F("-style"), F("x.txt"), F("--help"), F("--")},
     1},
    {{"-style", "--", "x.txt"}, Action::Run, {F("x.txt")}, 2},
    {{"a.txt", "--", "b.txt"}, Action::Run, {F("a.txt"), F("b.txt")}, 2},
    // "-" is standard input wherever it stands.
    {{"-", "a.txt", "--", "-"}, Action::Run, {In, F("a.txt"), In}, 3},
};

TEST(CommandLine, ParsesEachRow)
{
    for (const ParseRow &row : ParseRows) {
        std::vector<std::string> arguments{"tavelin"};
        arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
        std::string trace;
        for (const std::string &argument : arguments)
            trace += argument + " ";
        // Names the row in any failure below; the EXPECT checks let the remaining rows run after
        // one fails.
        SCOPED_TRACE(trace);
        const CommandLine line = shell::ParseCommandLine(arguments);
        EXPECT_EQ(line.action, row.action);
        EXPECT_EQ(line.documents, row.documents);
        EXPECT_EQ(line.qtArgumentCount, row.qtArgumentCount);
        EXPECT_EQ(line.newWindow, row.newWindow);
        EXPECT_EQ(line.error, row.error);
    }
}

struct Answer
{
    // No value when the command does not end here, as for a line that only names documents; 0
    // after help or version, 2 after an error.
    std::optional<int> exitCode;
    std::string out, err;
};

// The line is taken by non-const reference because AnswerCommandLine stores the standard input it
// reads in the line's documents.
Answer AnswerTo(CommandLine &line, const std::string &input = {})
{
    std::istringstream in(input);
    std::ostringstream out, err;
    const std::optional<int> exitCode = shell::AnswerCommandLine(line, in, out, err);
    return {exitCode, out.str(), err.str()};
}

TEST(CommandLine, HelpVersionAndAnErrorEndTheCommandWithWhatTheySay)
{
    CommandLine help = shell::ParseCommandLine({"tavelin", "--help"});
    const Answer helped = AnswerTo(help);
    EXPECT_EQ(helped.exitCode, 0);
    EXPECT_EQ(helped.out, shell::UsageText());
    EXPECT_TRUE(helped.out.starts_with("Usage: tavelin [OPTION]... [FILE]...\n"));
    EXPECT_NE(helped.out.find("--new-window"), std::string::npos);
    EXPECT_EQ(helped.err, "");

    CommandLine version = shell::ParseCommandLine({"tavelin", "--version"});
    const Answer versioned = AnswerTo(version);
    EXPECT_EQ(versioned.exitCode, 0);
    EXPECT_EQ(versioned.out, "Tavelin 1.0\n");

    // The error wins although a file was named. Its message, then the usage, go to the error
    // stream, and standard output stays empty.
    CommandLine wrong = shell::ParseCommandLine({"tavelin", "a.txt", "-x"});
    const Answer refused = AnswerTo(wrong);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "tavelin: unknown option '-x'\n" + shell::UsageText());
}

TEST(CommandLine, StandardInputIsReadToItsEndIntoTheFirstDashTheNextGetsWhatFollows)
{
    CommandLine line = shell::ParseCommandLine({"tavelin", "-", "a.txt", "-"});
    // The length is given because the bytes hold a NUL: 3 for caf, 2 for é, 2 for the line break,
    // 1 for the NUL and 3 for end make 11. Without it the string would stop after 7.
    const std::string bytes("caf\xC3\xA9\r\n\0end", 11);
    const Answer answer = AnswerTo(line, bytes);
    EXPECT_EQ(answer.exitCode, std::nullopt);
    // The first dash has drained the stream, so the second gets nothing and still equals In; a.txt
    // between them is unchanged.
    EXPECT_EQ(line.documents,
              (std::vector<DocumentArgument>{
                  {DocumentArgument::Kind::StandardInput, bytes}, F("a.txt"), In}));
}

} // namespace
