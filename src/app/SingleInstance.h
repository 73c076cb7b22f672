#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;

// One running program per user and preferences: the first start listens on a
// local socket named after the user and the preferences folder; a later start
// connects to it, hands over the files it was given and ends. The running
// program receives them with documentsReceived and brings itself to the front.
//
// The message is UTF-8 text: "open" on the first line, then one absolute
// file path per line (possibly none).
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket name of this user and preferences folder.
    static QString ServerName();

    // True when another instance is running and took the files; false when
    // this is the first instance, which then listens for later ones.
    bool HandOverOrListen(const QStringList& files);

    bool isListening() const;

signals:
    void documentsReceived(const QStringList& files);

private:
    bool handOver(const QStringList& files);
    void receive();

    QLocalServer* m_Server = nullptr;
};
