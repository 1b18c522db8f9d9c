/*
 * Hands a file path from a second start to the window already running, over a local socket whose
 * name both sides get from HandoverSocket. The sender connects, writes the path as one
 * newline-ended line and waits up to three seconds for each of connecting, writing and the
 * window's hang-up. The listener reads one whole line per connection, closes that connection and
 * passes the trimmed, non-empty path to its callback.
 */
#include "app/Handover.h"

#include <QLocalSocket>

#include "platform/process.h"

namespace app {

namespace {

// How long a second start waits for the window to take its file.
constexpr int kHandoverMilliseconds = 3000;

}  // namespace

std::string HandoverSocket() {
    return platform::UserRuntimeFile("fulltextrecognition") + ".socket";
}

bool HandOver(const std::string& path) {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(HandoverSocket()));
    if (!socket.waitForConnected(kHandoverMilliseconds)) {
        return false;
    }
    socket.write(QByteArray::fromStdString(path + "\n"));
    // The window closes its end once it has the whole line.
    return socket.waitForBytesWritten(kHandoverMilliseconds) &&
           (socket.state() == QLocalSocket::UnconnectedState ||
            socket.waitForDisconnected(kHandoverMilliseconds));
}

HandoverListener::HandoverListener(std::function<void(const std::string&)> receive)
    : receive_(std::move(receive)) {
    const QString name = QString::fromStdString(HandoverSocket());
    // A socket left behind by a process that ended would keep listen from taking the name, so it
    // is removed first.
    QLocalServer::removeServer(name);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(name);
    QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket,
                             &QLocalSocket::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                // A line can come in over several readyRead signals; nothing is read until its
                // newline is there.
                if (!socket->canReadLine()) {
                    return;
                }
                const QByteArray line = socket->readLine().trimmed();
                // Hanging up tells the sender the line was taken, which ends its
                // waitForDisconnected.
                socket->disconnectFromServer();
                if (!line.isEmpty()) {
                    receive_(line.toStdString());
                }
            });
        }
    });
}

}  // namespace app
