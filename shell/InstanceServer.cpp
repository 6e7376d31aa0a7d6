// Each connection collects bytes until its hand-off is complete; a peer of another user, or
// bytes no start of ours sends, end the connection with nothing opened.
#include "shell/InstanceServer.h"

#include "shell/CommandLine.h"
#include "shell/InstanceChannel.h"
#include "shell/mdiParent.h"

#include <QApplication>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace shell {

namespace {

constexpr int RetryMilliseconds = 100;

bool PeerIsThisUser(const QLocalSocket &socket)
{
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    return getsockopt(static_cast<int>(socket.socketDescriptor()),
                      SOL_SOCKET,
                      SO_PEERCRED,
                      &credentials,
                      &size)
               == 0
           && credentials.uid == getuid();
}

// A start that gave up waiting has closed its end and opens its documents itself.
bool StillWaiting(QLocalSocket *socket)
{
    if (!socket || socket->state() != QLocalSocket::ConnectedState)
        return false;
    pollfd peer{static_cast<int>(socket->socketDescriptor()), POLLRDHUP, 0};
    return poll(&peer, 1, 0) == 0;
}

// Window managers that guard against focus stealing may only mark the window as wanting
// attention; a Wayland compositor lets it take the focus with the start's activation token.
void BringToFront(QWidget &window, const std::string &activationToken)
{
    if (!activationToken.empty())
        qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(activationToken));
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

InstanceServer::InstanceServer(InstanceClaim &claim, mdiParent &window)
    : m_window(window)
{
    const int listener = claim.TakeListener();
    if (listener < 0)
        return;
    m_path = claim.SocketPath();
    connect(&m_server, &QLocalServer::newConnection, this, &InstanceServer::Accept);
    if (!m_server.listen(listener)) {
        close(listener);
        unlink(m_path.c_str());
        m_path.clear();
    }
}

InstanceServer::~InstanceServer()
{
    m_server.close();
    if (!m_path.empty())
        unlink(m_path.c_str());
}

void InstanceServer::Accept()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsThisUser(*socket)) {
            socket->abort();
            continue;
        }
        auto received = std::make_shared<std::string>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, received] {
            const QByteArray bytes = socket->readAll();
            received->append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
            HandOff handOff;
            switch (DecodeHandOff(*received, handOff)) {
            case Decoded::Incomplete:
                return;
            case Decoded::Invalid:
                socket->abort();
                return;
            case Decoded::Complete:
                received->clear();
                socket->disconnect(this);
                Deliver(socket, std::move(handOff));
            }
        });
    }
}

void InstanceServer::Deliver(QLocalSocket *socket, HandOff handOff)
{
    if (!StillWaiting(socket))
        return;
    if (!m_window.isVisible() || QApplication::activeModalWidget()) {
        QTimer::singleShot(RetryMilliseconds,
                           this,
                           [this, guarded = QPointer<QLocalSocket>(socket), handOff]() mutable {
                               Deliver(guarded, std::move(handOff));
                           });
        return;
    }
    socket->write(&HandOffTaken, 1);
    socket->flush();
    socket->disconnectFromServer();
    // At once, not later: a close that came first would leave the new windows behind unasked.
    OpenDocumentArguments(m_window.Workspace(), handOff.documents);
    BringToFront(m_window, handOff.activationToken);
}

} // namespace shell
