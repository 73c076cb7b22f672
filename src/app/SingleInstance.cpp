#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int kTimeoutMilliseconds = 3000;
const QByteArray kOpenCommand("open");

// The user's runtime folder when it is private to this user: a folder of
// ours that nobody else may enter.
QString privateRuntimeFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return QString();
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode)
        || info.st_uid != ::geteuid() || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QString();
    return folder;
}

enum class NameState { Free, OurSocket, Foreign };

// What holds the socket's name now: nothing, a socket of ours (perhaps left
// by a program that crashed), or something else that is not ours to remove.
NameState nameState(const QString& name)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(name).constData(), &info) != 0)
        return NameState::Free;
    if (S_ISSOCK(info.st_mode) && info.st_uid == ::geteuid())
        return NameState::OurSocket;
    return NameState::Foreign;
}

// Beside the socket: what the program listening there has open.
QString openFileRecord(const QString& serverName)
{
    return serverName + QStringLiteral(".open");
}

} // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent), m_PeerUser(::geteuid())
{
}

SingleInstance::~SingleInstance()
{
    if (isListening())
        QFile::remove(openFileRecord(m_Server->fullServerName()));
}

QString SingleInstance::ServerName()
{
    const QString folder = privateRuntimeFolder();
    if (folder.isEmpty())
        return QString();
    // Per preferences folder: a second set of preferences is a second
    // installation with a data file of its own.
    const QString configFolder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    const QByteArray hash =
        QCryptographicHash::hash(configFolder.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return QDir(folder).filePath(QStringLiteral("kovo-accounts-%1").arg(QString::fromLatin1(hash)));
}

bool SingleInstance::isListening() const
{
    return m_Server && m_Server->isListening();
}

void SingleInstance::setOpenDataFile(const QString& path)
{
    if (!isListening())
        return;
    QSaveFile record(openFileRecord(m_Server->fullServerName()));
    if (record.open(QIODevice::WriteOnly)) {
        record.write(path.isEmpty() ? QByteArray() : QFileInfo(path).absoluteFilePath().toUtf8());
        record.commit();
    }
}

QString SingleInstance::OpenDataFile()
{
    const QString name = ServerName();
    if (name.isEmpty())
        return QString();
    QFile record(openFileRecord(name));
    if (!record.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(record.read(kMaxLineBytes));
}

bool SingleInstance::isTrustedPeer(QLocalSocket& socket) const
{
    struct ucred peer {};
    socklen_t length = sizeof peer;
    if (::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer,
                     &length)
        != 0)
        return false;
    return peer.uid == m_PeerUser;
}

bool SingleInstance::HandOverOrListen(const QStringList& files)
{
    const QString name = ServerName();
    if (name.isEmpty())
        return false;

    // Two programs started at the same moment decide one after the other.
    QLockFile lock(name + QStringLiteral(".lock"));
    lock.setStaleLockTime(kTimeoutMilliseconds * 3);
    lock.tryLock(kTimeoutMilliseconds);

    switch (nameState(name)) {
    case NameState::Foreign:
        return false;
    case NameState::OurSocket:
        if (handOver(name, files))
            return true;
        // A socket left by a program that crashed, or one that does not
        // answer as ours does: it is in the way.
        if (nameState(name) == NameState::OurSocket)
            QFile::remove(name);
        break;
    case NameState::Free:
        break;
    }
    if (nameState(name) != NameState::Free)
        return false;

    m_Server = new QLocalServer(this);
    m_Server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_Server->listen(name)) {
        delete m_Server;
        m_Server = nullptr;
        return false;
    }
    connect(m_Server, &QLocalServer::newConnection, this, &SingleInstance::receive);
    return false;
}

bool SingleInstance::handOver(const QString& name, const QStringList& files)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kTimeoutMilliseconds) || !isTrustedPeer(socket))
        return false;
    QByteArray message = kOpenCommand + '\n';
    for (const QString& file : files.mid(0, kMaxLines - 1))
        message += QFileInfo(file).absoluteFilePath().toUtf8() + '\n';
    socket.write(message);
    if (!socket.waitForBytesWritten(kTimeoutMilliseconds))
        return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kTimeoutMilliseconds);
    return true;
}

bool SingleInstance::parseMessage(const QByteArray& message, QStringList& files)
{
    if (message.size() > qsizetype(kMaxLineBytes) * kMaxLines)
        return false;
    QList<QByteArray> lines = message.split('\n');
    // Only whole lines count: the last piece is empty, or cut off.
    if (lines.takeLast().size() > kMaxLineBytes)
        return false;
    if (lines.isEmpty() || lines.size() > kMaxLines || lines.takeFirst() != kOpenCommand)
        return false;
    files.clear();
    for (const QByteArray& line : lines) {
        if (line.size() > kMaxLineBytes)
            return false;
        if (!line.isEmpty())
            files << QString::fromUtf8(line);
    }
    return true;
}

void SingleInstance::receive()
{
    while (QLocalSocket* socket = m_Server->nextPendingConnection()) {
        if (!isTrustedPeer(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, socket, [socket, received] {
            *received += socket->readAll();
            // A peer that sends more than a hand-over ever holds is cut off.
            if (received->size() > qsizetype(kMaxLineBytes) * kMaxLines) {
                received->clear();
                socket->abort();
            }
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, received] {
            *received += socket->readAll();
            socket->deleteLater();
            QStringList files;
            if (parseMessage(*received, files))
                emit documentsReceived(files);
        });
        // A peer that never finishes is dropped.
        QTimer::singleShot(kTimeoutMilliseconds * 2, socket, [socket] { socket->abort(); });
    }
}
