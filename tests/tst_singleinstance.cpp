// The one running program per user: the hand-over of files through the
// socket in the user's runtime folder, and what happens when something else
// holds its name.
#include "app/SingleInstance.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// Exercises SingleInstance, whose HandOverOrListen either passes file paths to an instance already
// listening (returning true) or starts listening itself (returning false). initTestCase points
// XDG_RUNTIME_DIR at an owner-only temporary folder so ServerName resolves inside it, and cleanup
// deletes that path after every test. Each sending side runs on its own thread or before a wait,
// so the main thread's event loop, spun by QTRY and qWait, can accept the connection and emit
// documentsReceived.
class SingleInstanceTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_Runtime;

    // Sends raw bytes to the listening instance, as a peer would.
    static void send(const QByteArray& bytes)
    {
        QLocalSocket socket;
        socket.connectToServer(SingleInstance::ServerName());
        // With no server answering within three seconds this returns without writing anything.
        if (!socket.waitForConnected(3000))
            return;
        socket.write(bytes);
        socket.waitForBytesWritten(3000);
        socket.disconnectFromServer();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_Runtime.isValid());
        QFile::setPermissions(m_Runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Set before any test calls ServerName, so every name computed afterwards lies in this
        // folder.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_Runtime.path()));
    }

    void cleanup() { QFile::remove(SingleInstance::ServerName()); }

    void socketLivesInThePrivateRuntimeFolder()
    {
        QVERIFY(SingleInstance::ServerName().startsWith(m_Runtime.path() + QLatin1Char('/')));
    }

    void secondStartHandsItsFilesOver()
    {
        SingleInstance first;
        QVERIFY(!first.HandOverOrListen({}));
        QVERIFY(first.isListening());
        QSignalSpy received(&first, &SingleInstance::documentsReceived);

        // The second instance runs on a thread because its hand-over needs the first instance, on
        // this thread, to accept and read while QTRY_COMPARE spins events.
        QThread* thread = QThread::create([] {
            SingleInstance second;
            second.HandOverOrListen({QStringLiteral("/tmp/a.kdf"), QStringLiteral("/tmp/b b.kdc")});
        });
        thread->start();
        QTRY_COMPARE(received.count(), 1);
        thread->wait();
        delete thread;
        // The path with a space checks that paths arrive whole rather than split on blanks.
        QCOMPARE(received.first().first().toStringList(),
                 (QStringList{QStringLiteral("/tmp/a.kdf"), QStringLiteral("/tmp/b b.kdc")}));
    }

    void nameHeldByAFileDoesNotStopTheProgram()
    {
        // Something that is not our socket: left alone, and no hand-over.
        QFile squatter(SingleInstance::ServerName());
        // A plain file now occupies the exact path the socket would use.
        QVERIFY(squatter.open(QIODevice::WriteOnly));
        squatter.write("mine");
        squatter.close();
        SingleInstance instance;
        QVERIFY(!instance.HandOverOrListen({QStringLiteral("/tmp/secret.kdf")}));
        QVERIFY(!instance.isListening());
        QVERIFY(squatter.open(QIODevice::ReadOnly));
        // The unchanged contents show the file was neither replaced nor overwritten.
        QCOMPARE(squatter.readAll(), QByteArray("mine"));
    }

    void peerOfAnotherUserIsNotTalkedTo()
    {
        // A server that is not of the user this start runs as.
        QLocalServer squatter;
        QVERIFY(squatter.listen(SingleInstance::ServerName()));
        QByteArray heard;
        connect(&squatter, &QLocalServer::newConnection, &squatter, [&] {
            QLocalSocket* socket = squatter.nextPendingConnection();
            connect(socket, &QLocalSocket::readyRead, socket, [&heard, socket] { heard += socket->readAll(); });
        });
        bool handedOver = true;
        QThread* thread = QThread::create([&handedOver] {
            SingleInstance second;
            // Claiming the peer runs as a different user makes this instance see the squatter as
            // foreign.
            second.setPeerUserForTesting(::geteuid() + 1);
            handedOver = second.HandOverOrListen({QStringLiteral("/tmp/secret.kdf")});
        });
        thread->start();
        QTRY_VERIFY(thread->isFinished());
        delete thread;
        QVERIFY(!handedOver);
        // A short pause lets any late bytes reach the squatter before checking that nothing was
        // heard.
        QTest::qWait(50);
        QCOMPARE(heard, QByteArray());

        // And the listening side drops a peer of another user unheard.
        squatter.close();
        QFile::remove(SingleInstance::ServerName());
        SingleInstance first;
        first.setPeerUserForTesting(::geteuid() + 1);
        QVERIFY(!first.HandOverOrListen({}));
        QSignalSpy received(&first, &SingleInstance::documentsReceived);
        // Sent from this thread: the OS queues the connection, and the listener only handles it
        // during the following qWait.
        send("open\n/tmp/a.kdf\n");
        QTest::qWait(200);
        QCOMPARE(received.count(), 0);
    }

    void oversizedMessagesAreDropped_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("ordinary") << QByteArray("open\n/tmp/a.kdf\n") << true;
        // The path alone is one byte longer than kMaxLineBytes.
        QTest::newRow("long line") << "open\n/tmp/" + QByteArray(SingleInstance::kMaxLineBytes + 1, 'a') + "\n" << false;
        QByteArray many("open\n");
        // kMaxLines + 1 path lines follow the "open" line.
        for (int i = 0; i < SingleInstance::kMaxLines + 1; ++i)
            many += "/tmp/f" + QByteArray::number(i) + ".kdf\n";
        QTest::newRow("too many lines") << many << false;
        // Four MiB with no newline at all, so no line ever ends.
        QTest::newRow("flood") << "open\n" + QByteArray(4 * 1024 * 1024, 'x') << false;
    }

    void oversizedMessagesAreDropped()
    {
        QFETCH(QByteArray, message);
        QFETCH(bool, accepted);
        SingleInstance first;
        QVERIFY(!first.HandOverOrListen({}));
        QSignalSpy received(&first, &SingleInstance::documentsReceived);
        // The message is captured by value, so the thread owns its own copy.
        QThread* thread = QThread::create([message] { send(message); });
        thread->start();
        QTRY_VERIFY(thread->isFinished());
        delete thread;
        // The listener gets time to emit if it were going to; only then is a count of zero
        // meaningful.
        QTest::qWait(200);
        QCOMPARE(received.count(), accepted ? 1 : 0);
    }
};

QTEST_MAIN(SingleInstanceTest)
#include "tst_singleinstance.moc"
