// The running editor's side of the one-editor channel: it takes what later starts hand over,
// opens their documents as the command line does, and comes to the front.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <string>

class QLocalSocket;

namespace shell {

class InstanceClaim;
struct HandOff;
class mdiParent;

class InstanceServer final : public QObject
{
public:
    // Serves the claim's socket when it listens; otherwise does nothing.
    InstanceServer(InstanceClaim &claim, mdiParent &window);
    // Stops listening and removes the socket's name, so the next start listens at once.
    ~InstanceServer() override;
    InstanceServer(const InstanceServer &) = delete;
    InstanceServer &operator=(const InstanceServer &) = delete;

private:
    void Accept();
    // The answer goes out only once the documents can open: while a modal dialog is up (a close
    // prompt among them) the hand-off waits, and a start that has given up meanwhile is dropped,
    // since it opens its documents itself.
    void Deliver(QLocalSocket *socket, HandOff handOff);

    mdiParent &m_window;
    QLocalServer m_server;
    std::string m_path;
};

} // namespace shell
