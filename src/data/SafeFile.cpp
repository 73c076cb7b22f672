/*
 * Writes a file through QSaveFile so that its name only ever holds a complete, owner-only file.
 * Open starts the temporary file and Write appends to it. Commit flushes, syncs to disk and
 * renames, while Cancel discards. The first failure is recorded by fail, which also cancels the
 * save so that no later commit can put the file in place; later writes then return false without
 * being tried. Copy runs the same sequence over a source file in 1 MiB blocks.
 */
#include "data/SafeFile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {
const QString kCouldNotWrite = QStringLiteral(
    "The file %1 could not be written: %2. An older file of that name, if there was one, "
    "has been kept as it was.");
} // namespace

SafeFile::SafeFile(const QString& path) : m_Path(path), m_File(path)
{
}

// Keeps only the first error, so the reason reported is the one that started the failure rather
// than a later consequence of it.
bool SafeFile::fail()
{
    if (!m_Failed) {
        m_Failed = true;
        m_Error = m_File.errorString();
    }
    m_File.cancelWriting();
    return false;
}

bool SafeFile::Open()
{
    // Clears the state left by an earlier use of the same object.
    m_Failed = false;
    m_Error.clear();
    if (!m_File.open(QIODevice::WriteOnly))
        return fail();
    // What the program writes holds customers' data: nobody else reads it.
    if (!m_File.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail();
    return true;
}

bool SafeFile::Write(const QByteArray& bytes)
{
    if (m_Failed || !m_File.isOpen())
        return false;
    // A short write counts as a failure, like a full disk that took only part of the bytes.
    if (m_File.write(bytes) != bytes.size())
        return fail();
    return true;
}

bool SafeFile::Commit()
{
    if (!m_File.isOpen())
        return false;
    if (m_Failed) {
        Cancel();
        return false;
    }
    // The last buffered bytes are written by the flush inside commit(),
    // whose failure commit() does not see (it would put an empty or cut
    // file in place): flushed here, and to the disk, where a failure counts.
    if (!m_File.flush()) {
        fail();
        Cancel();
        return false;
    }
    // flush only hands the bytes to the system; fsync makes a failure to reach the disk visible
    // before the rename. errno is read at once, before any other call can change it.
    if (::fsync(m_File.handle()) != 0) {
        m_Failed = true;
        m_Error = QString::fromLocal8Bit(std::strerror(errno));
        Cancel();
        return false;
    }
    // A failed rename leaves the older file in place; the rename's own error is kept.
    if (!m_File.commit()) {
        m_Failed = true;
        m_Error = m_File.errorString();
        return false;
    }
    return true;
}

void SafeFile::Cancel()
{
    if (!m_File.isOpen())
        return;
    m_File.cancelWriting();
    // commit() after cancelWriting() closes the file without putting it in place.
    m_File.commit();
}

QString SafeFile::FailureMessage(const QString& path, const QString& error)
{
    // Example: a path and the error "No space left on device" give the full sentence, with the
    // path in the system's own separators.
    return kCouldNotWrite.arg(QDir::toNativeSeparators(path), error);
}

bool SafeFile::Copy(const QString& source, const QString& path, QString* error)
{
    QFile in(source);
    SafeFile out(path);
    bool copied = in.open(QIODevice::ReadOnly);
    if (!copied) {
        if (error)
            *error = in.errorString();
        return false;
    }
    // A failed Open leaves copied false, so the loop is skipped and Commit below reports the
    // failure.
    copied = out.Open();
    constexpr qint64 kBlock = 1 << 20;
    while (copied && !in.atEnd()) {
        const QByteArray block = in.read(kBlock);
        // An empty block with no error is the end of the input and is written as nothing.
        if (block.isEmpty() && in.error() != QFileDevice::NoError) {
            out.Cancel();
            if (error)
                *error = in.errorString();
            return false;
        }
        copied = out.Write(block);
    }
    // Commit runs even after a failed write so that a partial file is cancelled; its error is the
    // one handed back.
    copied = out.Commit() && copied;
    if (!copied) {
        if (error)
            *error = out.ErrorString();
    }
    return copied;
}
