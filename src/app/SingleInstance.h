#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// One running program per user and preferences: the first start listens on a
// local socket in the user's runtime folder (owner-only), named after the
// preferences folder; a later start connects to it, hands over the files it
// was given and ends. The running program receives them with
// documentsReceived and brings itself to the front.
//
// Both ends talk only to a peer of the same user. When the socket's name is
// held by anything else (a file, another user's socket, no private runtime
// folder), the program starts on its own without a hand-over.
//
// The message is UTF-8 text: "open" on the first line, then one absolute
// file path per line (possibly none); longer lines or more lines than
// kMaxLines end the conversation.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxLineBytes = 4096;
    static constexpr int kMaxLines = 256;

    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket's path for this user and preferences folder; empty when
    // the user has no private runtime folder.
    static QString ServerName();

    // True when another instance of this user is running and took the
    // files; false when this one goes on, listening for later ones when it
    // could take the name.
    bool HandOverOrListen(const QStringList& files);

    bool isListening() const;

    // What the listening program has open, kept beside the socket for a
    // command-line run (OpenDataFile): the data file's path, empty for a
    // server database or nothing. Only a listening program records it.
    void setOpenDataFile(const QString& path);
    // The data file the program listening on the socket has open; empty
    // when it has a server database or nothing open, or says nothing.
    static QString OpenDataFile();

    // Tests only: the user a peer must be to be talked to.
    void setPeerUserForTesting(uint uid) { m_PeerUser = uid; }

signals:
    void documentsReceived(const QStringList& files);

private:
    bool handOver(const QString& name, const QStringList& files);
    void receive();
    bool isTrustedPeer(QLocalSocket& socket) const;
    // The files of a whole hand-over message; false when it is not one or
    // breaks the bounds.
    static bool parseMessage(const QByteArray& message, QStringList& files);

    QLocalServer* m_Server = nullptr;
    uint m_PeerUser;
};
