#include "cli/RunningProgram.h"

#include "app/SingleInstance.h"
#include "data/kovoAccPrefs.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {
constexpr int kAnswerMilliseconds = 1000;
}

namespace RunningProgram {

QString RememberedDataFile()
{
    kovoAccPrefs prefs;
    const QString remembered = prefs.GetPref(QString::fromLatin1(kovoAccPrefs::kDataFilePath));
    if (!remembered.isEmpty())
        return remembered;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .absoluteFilePath(QStringLiteral("KovoAccData.kdf"));
}

bool Holds(const QString& path)
{
    const QString name = SingleInstance::ServerName();
    if (name.isEmpty() || !QFileInfo::exists(name))
        return false;
    // Connecting and leaving without a word is not a hand-over: the running
    // program drops the conversation.
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kAnswerMilliseconds))
        return false;
    socket.disconnectFromServer();
    // The program says what it has open: a server database holds no file.
    const QString open = SingleInstance::OpenDataFile();
    if (open.isEmpty())
        return false;
    const QFileInfo held(open);
    const QFileInfo asked(path);
    return held.exists() && asked.exists() && held.canonicalFilePath() == asked.canonicalFilePath();
}

} // namespace RunningProgram
