// The forked child of the text file tests.
#include "TextFileFixture.h"

#include <sys/wait.h>
#include <unistd.h>

std::string InChild(const std::function<std::string()> &body)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const std::string result = body();
        // The _exit that follows keeps the child out of the parent's remaining tests and exit
        // handlers.
        [[maybe_unused]] const ssize_t written = ::write(channel[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string result;
    char buffer[256];
    // Read to the end before waiting: a child blocked on a full pipe would never exit. The end
    // comes only because the parent closed its own write end.
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A killed child's signal replaces any text it had sent.
    if (!WIFEXITED(status))
        return "child died with signal " + std::to_string(WTERMSIG(status));
    return result;
}

std::string Outcome(const documents::FileResult &result)
{
    return result.ok ? "ok" : result.error.toStdString();
}
