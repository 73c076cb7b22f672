/*
 * Keeps preferences in one JSON file that is read fresh for each operation. Every get, set and
 * delete opens a Session, which loads the file into mDataFile unless it is already open and
 * forgets it again at the end. Setters change the in-memory object and then rewrite the whole file
 * through SafeFile; a file that fails to parse is renamed aside. Values are stored under "entries"
 * or a named folder in "folders", as text with line breaks folded or as Base64.
 */
#include "data/ZRPrefsVol.h"

#include "data/SafeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>

#include <utility>

namespace {
const QString kEntries = QStringLiteral("entries");
const QString kFolders = QStringLiteral("folders");
const QString kFileName = QStringLiteral("KovoAcc.Prefs");
} // namespace

class ZRPrefsVol::Session
{
public:
    // m_Opened is true only for the session that did the opening, so nested sessions (TakePref
    // calling GetPref and DelPref) share one load and only the outermost closes.
    explicit Session(ZRPrefsVol& prefs) : m_Prefs(prefs), m_Opened(!prefs.mOpen)
    {
        if (m_Opened)
            m_Prefs.Open();
    }
    ~Session()
    {
        if (m_Opened)
            m_Prefs.Close();
    }

private:
    ZRPrefsVol& m_Prefs;
    bool m_Opened;
};

ZRPrefsVol::ZRPrefsVol(const QString& path)
    : mEndOfLine(QStringLiteral("\n")), mRealFile(path.isEmpty() ? CreatePrefFile() : path)
{
}

void ZRPrefsVol::Initialise()
{
    // An unparseable file is renamed first, so the existence check sees it as missing and a fresh
    // file with defaults is written.
    setAsideIfUnreadable();
    if (QFileInfo::exists(mRealFile))
        return;
    Open();
    // Writing the empty object makes the file exist even if SetDefaults sets nothing; setters
    // called inside SetDefaults find the store already open.
    write();
    SetDefaults();
    Close();
}

QString ZRPrefsVol::CreatePrefFile() const
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
           + QLatin1Char('/') + kFileName;
}

bool ZRPrefsVol::Open()
{
    // A missing or unreadable file therefore reads as having no entries.
    mDataFile = QJsonObject();
    QFile file(mRealFile);
    if (file.open(QIODevice::ReadOnly)) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        file.close();
        if (error.error == QJsonParseError::NoError && document.isObject())
            mDataFile = document.object();
        else
            setAside(); // never written over: the next write starts a new file
    }
    // Reports success even when the file was missing or set aside.
    mOpen = true;
    return true;
}

void ZRPrefsVol::setAsideIfUnreadable()
{
    Session session(*this);
}

void ZRPrefsVol::setAside()
{
    // Kept beside the preferences under a dated name, for the user to look
    // into; the program goes on from the defaults.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = mRealFile + QStringLiteral(".unreadable-") + stamp;
    // A name already taken gets a counter: <stamp>-2, then <stamp>-3.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = mRealFile + QStringLiteral(".unreadable-%1-%2").arg(stamp).arg(n);
    // mSetAside is set only when the rename succeeded.
    if (QFile::rename(mRealFile, aside))
        mSetAside = aside;
}

QString ZRPrefsVol::TakeSetAsideFile()
{
    // Each name is returned once; later calls return empty.
    return std::exchange(mSetAside, QString());
}

void ZRPrefsVol::Close()
{
    // Dropping the object makes the next operation read the file again.
    mDataFile = QJsonObject();
    mOpen = false;
}

bool ZRPrefsVol::write()
{
    // The folder may not exist on first use.
    QDir().mkpath(QFileInfo(mRealFile).absolutePath());
    SafeFile file(mRealFile);
    const bool written = file.Open() && file.Write(QJsonDocument(mDataFile).toJson()) && file.Commit();
    // A success re-arms the notice; consecutive failures report only the first.
    if (written) {
        mWriteFailing = false;
    } else if (!mWriteFailing) {
        mWriteFailing = true;
        if (mWriteFailureHandler)
            mWriteFailureHandler(file.FailureMessage());
        else
            mPendingFailure = file.FailureMessage();
    }
    return written;
}

void ZRPrefsVol::SetWriteFailureHandler(std::function<void(const QString&)> handler)
{
    mWriteFailureHandler = std::move(handler);
    if (mWriteFailureHandler && !mPendingFailure.isEmpty())
        mWriteFailureHandler(std::exchange(mPendingFailure, QString()));
}

QString ZRPrefsVol::encodeValue(const QString& value, bool encoded) const
{
    if (encoded) {
        const QByteArray base64 = value.toUtf8().toBase64();
        QStringList lines;
        // Base64 is split into 76-character lines; fromBase64 skips the line breaks when decoding.
        for (qsizetype i = 0; i < base64.size(); i += 76)
            lines << QString::fromLatin1(base64.mid(i, 76));
        return lines.join(QLatin1Char('\n'));
    }
    QString stored = value;
    // "\r\n" is replaced before a lone "\r", so a Windows break becomes one "|" and not two.
    stored.replace(QLatin1String("\r\n"), QLatin1String("|"));
    stored.replace(QLatin1Char('\r'), QLatin1Char('|'));
    stored.replace(mEndOfLine, QLatin1String("|"));
    return stored;
}

QString ZRPrefsVol::decodeValue(const QString& stored, bool encoded) const
{
    if (encoded)
        return QString::fromUtf8(QByteArray::fromBase64(stored.toLatin1()));
    QString value = stored;
    // Every "|" becomes mEndOfLine, so "a|b" reads back as two lines.
    value.replace(QLatin1Char('|'), mEndOfLine);
    return value;
}

void ZRPrefsVol::DelPref(const QString& key)
{
    Session session(*this);
    QJsonObject entries = mDataFile.value(kEntries).toObject();
    // Deleting a missing key leaves the file unwritten.
    if (!entries.contains(key))
        return;
    entries.remove(key);
    mDataFile.insert(kEntries, entries);
    write();
}

QString ZRPrefsVol::GetPref(const QString& key, bool encoded)
{
    Session session(*this);
    const QJsonValue value = mDataFile.value(kEntries).toObject().value(key);
    return value.isString() ? decodeValue(value.toString(), encoded) : QString();
}

QString ZRPrefsVol::TakePref(const QString& key, bool encoded)
{
    Session session(*this);
    // Both calls reuse this session's loaded object, so the value read is the one removed.
    const QString value = GetPref(key, encoded);
    DelPref(key);
    return value;
}

bool ZRPrefsVol::SetPref(const QString& key, const QString& value, bool encoded)
{
    Session session(*this);
    // QJsonObject::value returns a copy, so the object is changed and inserted back.
    QJsonObject entries = mDataFile.value(kEntries).toObject();
    entries.insert(key, encodeValue(value, encoded));
    mDataFile.insert(kEntries, entries);
    // Returns whether the file write succeeded.
    return write();
}

bool ZRPrefsVol::WinSetPref(const QString& window, const QString& key, const QString& value,
                            bool encoded)
{
    Session session(*this);
    // Both levels are copied and reinserted; a new window's folder is created by the insert.
    QJsonObject folders = mDataFile.value(kFolders).toObject();
    QJsonObject folder = folders.value(window).toObject();
    folder.insert(key, encodeValue(value, encoded));
    folders.insert(window, folder);
    mDataFile.insert(kFolders, folders);
    return write();
}

QString ZRPrefsVol::WinGetPref(const QString& window, const QString& key, bool encoded)
{
    Session session(*this);
    const QJsonValue value =
        mDataFile.value(kFolders).toObject().value(window).toObject().value(key);
    // A missing folder or key, or a non-string value, gives an empty string.
    return value.isString() ? decodeValue(value.toString(), encoded) : QString();
}

void ZRPrefsVol::WinDelPref(const QString& window, const QString& key)
{
    Session session(*this);
    QJsonObject folders = mDataFile.value(kFolders).toObject();
    QJsonObject folder = folders.value(window).toObject();
    // Deleting a missing key leaves the file unwritten.
    if (!folder.contains(key))
        return;
    folder.remove(key);
    folders.insert(window, folder);
    mDataFile.insert(kFolders, folders);
    write();
}
