#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

// A file written the way every file of the program is written: into a new
// owner-only file beside its name, put in that name's place with one rename
// only when every write, the flush and the close succeeded. On any failure
// (a full disk, a folder that cannot be written) an older file of that name
// is kept as it was and nothing half-written remains.
class SafeFile
{
public:
    explicit SafeFile(const QString& path);
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    bool Open();
    // False once any write has failed; later writes are not tried.
    bool Write(const QByteArray& bytes);
    // Puts the file in place; false (older file kept) when anything failed.
    bool Commit();
    // Drops what was written; an older file is kept.
    void Cancel();

    QString FileName() const { return m_Path; }
    // What failed, in the system's words ("No space left on device").
    QString ErrorString() const { return m_Error; }
    // The message that tells the user what failed and where.
    QString FailureMessage() const { return FailureMessage(m_Path, m_Error); }
    static QString FailureMessage(const QString& path, const QString& error);

    // Copies source to path the same way. False, with the reason in error,
    // when anything failed.
    static bool Copy(const QString& source, const QString& path, QString* error);

private:
    bool fail();

    QString m_Path;
    QSaveFile m_File;
    QString m_Error;
    bool m_Failed = false;
};
