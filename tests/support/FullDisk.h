#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A folder on a full disk, for the tests of every file the program writes.
// Where the test may mount a file system (as root), a 64 KB memory file
// system is mounted on the folder and filled to the last byte; elsewhere the
// process's file-size limit is lowered instead, so writes fail (with "File
// too large") through the very same calls. Files placed before fill() are
// the "older files" a failed write must leave as they were.
class FullDisk
{
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    QString path() const { return m_Dir.path(); }
    QString filePath(const QString& name) const { return m_Dir.filePath(name); }
    bool mounted() const { return m_Mounted; }

    // Writes a file with these bytes while there is still room.
    bool place(const QString& name, const QByteArray& bytes) const;
    // Leaves no room for another byte.
    void fill();
    // The names in the folder, except the filler of the mounted disk.
    QStringList entries() const;

private:
    QTemporaryDir m_Dir;
    bool m_Mounted = false;
    bool m_Limited = false;
};
