#include "platform/win/SingleInstance.h"

#include "platform/win/RuntimeFolder.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

const QByteArray kRaiseRequest = "raise\n";
const QByteArray kRaiseAnswer = "raised\n";

QString SocketPath(const std::string& name) {
    return QString::fromStdString((GetRuntimeFolderPath() / (name + ".socket")).string());
}

}  // namespace

SingleInstance::SingleInstance(const std::string& name) : m_name(name) {
    std::string reason;
    m_lockFd = OpenRuntimeFile(name + ".lock", O_RDWR | O_CREAT, &reason);
    if (m_lockFd < 0) {
        m_error = QString::fromStdString(reason);
        return;
    }
    if (flock(m_lockFd, LOCK_EX | LOCK_NB) == 0) {
        m_role = Role::First;
        Listen();
        return;
    }
    const int error = errno;
    close(m_lockFd);
    m_lockFd = -1;
    if (error == EWOULDBLOCK) {
        m_role = Role::Second;
    } else {
        m_error = QStringLiteral("the lock %1 cannot be taken: %2")
                      .arg(QString::fromStdString((GetRuntimeFolderPath() / (name + ".lock")).string()),
                           QString::fromLocal8Bit(std::strerror(error)));
    }
}

SingleInstance::~SingleInstance() {
    // The socket goes before the lock, so that a next first instance never finds ours.
    m_server.reset();
    if (m_lockFd >= 0) close(m_lockFd);
}

void SingleInstance::Listen() {
    const QString path = SocketPath(m_name);
    // Holding the lock, this is the only instance: a socket left there is a dead one's.
    QLocalServer::removeServer(path);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Without the socket a later start cannot raise this one, but it still ends.
    if (!m_server->listen(path)) return;
    QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                if (!socket->canReadLine()) {
                    // A request is one short line; anything longer is no request.
                    if (socket->bytesAvailable() > kRaiseRequest.size()) socket->abort();
                    return;
                }
                if (socket->readLine(kRaiseRequest.size() + 1) == kRaiseRequest) {
                    if (m_raise) m_raise();
                    socket->write(kRaiseAnswer);
                    socket->flush();
                }
                socket->disconnectFromServer();
            });
        }
    });
}

bool SingleInstance::AskFirstToRaise(int timeoutMs) const {
    QElapsedTimer clock;
    clock.start();
    const auto left = [&clock, timeoutMs] { return static_cast<int>(std::max<qint64>(1, timeoutMs - clock.elapsed())); };
    const QString path = SocketPath(m_name);
    while (clock.elapsed() < timeoutMs) {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (socket.waitForConnected(left())) {
            socket.write(kRaiseRequest);
            socket.waitForBytesWritten(left());
            while (!socket.canReadLine() && clock.elapsed() < timeoutMs) {
                if (!socket.waitForReadyRead(left())) break;
            }
            return socket.canReadLine() && socket.readLine() == kRaiseAnswer;
        }
        // The first instance may hold the lock but not listen yet.
        QThread::msleep(20);
    }
    return false;
}
