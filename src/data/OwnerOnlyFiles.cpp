/*
 * Wraps POSIX calls that keep data files owner-only: creating with mode 0600, narrowing or copying
 * permission bits, and a rename that flushes the new file before it and its folder after it.
 */
#include "data/OwnerOnlyFiles.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void flushToDisk(const QString& path, int flags)
{
    // A failure to open or flush is ignored; the flush is only a best effort.
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

namespace OwnerOnlyFiles {

bool Create(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    // An existing file counts as success, and its mode is left unchanged here.
    if (fd < 0)
        return errno == EEXIST;
    ::close(fd);
    return true;
}

void Restrict(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0 || info.st_uid != ::geteuid())
        return;
    const mode_t ownerOnly = info.st_mode & S_IRWXU;
    // Set-id and sticky bits count too: any bit beyond the owner's read, write and execute
    // triggers the chmod, which keeps only those.
    if ((info.st_mode & 07777) != ownerOnly)
        ::chmod(name.constData(), ownerOnly);
}

void TakeOwnerMode(const QString& model, const QString& file)
{
    struct stat info {};
    if (::stat(QFile::encodeName(model).constData(), &info) == 0)
        ::chmod(QFile::encodeName(file).constData(), info.st_mode & S_IRWXU);
}

bool Replace(const QString& from, const QString& to)
{
    flushToDisk(from, O_RDONLY);
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return false;
    // The rename itself lasts once the folder's entry is on the disk.
    flushToDisk(QFileInfo(to).absolutePath(), O_RDONLY | O_DIRECTORY);
    return true;
}

} // namespace OwnerOnlyFiles
