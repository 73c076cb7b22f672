#include "support/FullDisk.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>

namespace {
const QString kFiller = QStringLiteral("filler");
}

FullDisk::FullDisk()
{
    // KOVO_TEST_NO_MOUNT tries the fallback where mounting would work.
    m_Mounted = !qEnvironmentVariableIsSet("KOVO_TEST_NO_MOUNT")
                && ::mount("tmpfs", QFile::encodeName(m_Dir.path()).constData(), "tmpfs", 0, "size=64k,mode=0700")
                == 0;
}

FullDisk::~FullDisk()
{
    if (m_Limited) {
        struct rlimit unlimited {RLIM_INFINITY, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &unlimited);
    }
    if (m_Mounted)
        ::umount2(QFile::encodeName(m_Dir.path()).constData(), MNT_DETACH);
}

bool FullDisk::place(const QString& name, const QByteArray& bytes) const
{
    QFile file(filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

void FullDisk::fill()
{
    if (m_Mounted) {
        QFile filler(filePath(kFiller));
        if (filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            const QByteArray block(4096, 'f');
            while (filler.write(block) > 0) {
            }
            const QByteArray byte(1, 'f');
            while (filler.write(byte) > 0) {
            }
        }
        return;
    }
    // No file may grow by a byte; the signal that comes with a write past
    // the limit is ignored, so the write fails as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {0, RLIM_INFINITY};
    m_Limited = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

QStringList FullDisk::entries() const
{
    QStringList names = QDir(path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    names.removeAll(kFiller);
    return names;
}
