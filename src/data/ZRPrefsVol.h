#pragma once

#include <QJsonObject>
#include <QString>
#include <functional>

// A single-file store of named text entries with one level of folders. The
// file is JSON: {"entries": {key: value}, "folders": {folder: {key: value}}}.
// Line breaks in values are stored as "|" and read back as line breaks;
// values written "encoded" are stored as Base64 instead. The file is
// replaced atomically on every write and readable by its owner only.
class ZRPrefsVol
{
public:
    // The preferences file at the standard place (CreatePrefFile), or at path.
    explicit ZRPrefsVol(const QString& path = QString());
    virtual ~ZRPrefsVol() = default;

    // Creates the file with its defaults when it does not exist yet. Called
    // by the subclass's constructor, so that its SetDefaults is the one used.
    void Initialise();

    virtual void DelPref(const QString& key);
    virtual QString GetPref(const QString& key, bool encoded = false);
    virtual bool SetPref(const QString& key, const QString& value, bool encoded = false);
    // GetPref, and the entry removed from the file in the same step.
    QString TakePref(const QString& key, bool encoded = false);
    virtual void SetDefaults() {}
    virtual QString CreatePrefFile() const;
    // Lets the user change the preferences; nothing here.
    virtual void AdjustPrefs() {}
    virtual bool Open();
    virtual void Close();
    virtual bool WinSetPref(const QString& window, const QString& key, const QString& value,
                            bool encoded = false);
    virtual QString WinGetPref(const QString& window, const QString& key, bool encoded = false);
    virtual void WinDelPref(const QString& window, const QString& key);

    QString FilePath() const { return mRealFile; }
    // The name under which a preferences file that could not be read (not
    // a JSON object: damaged, empty) was kept aside, once; empty when none.
    QString TakeSetAsideFile();

    // Tells the user when the file could not be written (a full disk): once
    // when writing starts to fail, again only after a write has succeeded.
    // A failure before the handler was set is handed to it at once.
    void SetWriteFailureHandler(std::function<void(const QString& message)> handler);

protected:
    QString mEndOfLine;

private:
    // Opens for the length of one operation unless already open.
    class Session;

    QString encodeValue(const QString& value, bool encoded) const;
    QString decodeValue(const QString& stored, bool encoded) const;
    bool write();
    void setAsideIfUnreadable();
    void setAside();

    bool mOpen = false;
    QJsonObject mDataFile;
    QString mRealFile;
    QString mSetAside;
    std::function<void(const QString&)> mWriteFailureHandler;
    QString mPendingFailure;
    bool mWriteFailing = false;
};
