#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>

#include <memory>
#include <unistd.h>

namespace {
constexpr int kTimeoutMilliseconds = 3000;
const QByteArray kOpenCommand("open");
} // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent)
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::ServerName()
{
    // Per user, and per preferences folder: a second set of preferences is a
    // second installation with a data file of its own.
    const QString configFolder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    const QByteArray hash =
        QCryptographicHash::hash(configFolder.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return QStringLiteral("kovo-accounts-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash));
}

bool SingleInstance::isListening() const
{
    return m_Server && m_Server->isListening();
}

bool SingleInstance::HandOverOrListen(const QStringList& files)
{
    // Two programs started at the same moment decide one after the other.
    QLockFile lock(QDir::temp().filePath(ServerName() + QStringLiteral(".lock")));
    lock.setStaleLockTime(kTimeoutMilliseconds * 3);
    lock.tryLock(kTimeoutMilliseconds);

    if (handOver(files))
        return true;

    m_Server = new QLocalServer(this);
    m_Server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a program that crashed is in the way.
    QLocalServer::removeServer(ServerName());
    m_Server->listen(ServerName());
    connect(m_Server, &QLocalServer::newConnection, this, &SingleInstance::receive);
    return false;
}

bool SingleInstance::handOver(const QStringList& files)
{
    QLocalSocket socket;
    socket.connectToServer(ServerName());
    if (!socket.waitForConnected(kTimeoutMilliseconds))
        return false;
    QByteArray message = kOpenCommand + '\n';
    for (const QString& file : files)
        message += QFileInfo(file).absoluteFilePath().toUtf8() + '\n';
    socket.write(message);
    if (!socket.waitForBytesWritten(kTimeoutMilliseconds))
        return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kTimeoutMilliseconds);
    return true;
}

void SingleInstance::receive()
{
    while (QLocalSocket* socket = m_Server->nextPendingConnection()) {
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, socket, [socket, received] { *received += socket->readAll(); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, received] {
            *received += socket->readAll();
            socket->deleteLater();
            QList<QByteArray> lines = received->split('\n');
            // Only whole lines count: the last piece is empty, or cut off.
            lines.removeLast();
            if (lines.isEmpty() || lines.takeFirst() != kOpenCommand)
                return;
            QStringList files;
            for (const QByteArray& line : lines) {
                if (!line.isEmpty())
                    files << QString::fromUtf8(line);
            }
            emit documentsReceived(files);
        });
        // A peer that never finishes is dropped.
        QTimer::singleShot(kTimeoutMilliseconds * 2, socket, [socket] { socket->abort(); });
    }
}
