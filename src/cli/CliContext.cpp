/*
 * Implements the per-command context. The data file is opened lazily on the first data() call and
 * kept until closeData. Every failure goes through refuse or usage, which print one line on
 * standard error and record the exit status that status() returns. writeOutput checks the target
 * with outputTarget, writes into an owner-only .part file and renames it over the target only
 * after the writer succeeds. campaignOption checks --campaign against the campaigns table, opening
 * the data file if needed.
 */
#include "cli/CliContext.h"

#include "cli/CliPassphrase.h"
#include "data/DataFile.h"
#include "data/OwnerOnlyFiles.h"
#include "data/ZRDataSource.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {
const QString kNoDataFile = QStringLiteral("There is no data file at %1.");
const QString kUnreadable =
    QStringLiteral("%1 is not a Kovo Accounts data file, or it is damaged or encrypted with another key or passphrase.");
const QString kNotWritten = QStringLiteral("%1 could not be written: %2");
const QString kNoCampaign = QStringLiteral("There is no campaign %1 in the data file.");
const QString kBadCampaign = QStringLiteral("--campaign takes a campaign number such as 202603, not \"%1\".");

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}
} // namespace

CliContext::CliContext(const QCommandLineParser& parser, const QString& dataFilePath)
    : m_Parser(parser), m_DataFilePath(dataFilePath), m_Out(stdout), m_Err(stderr)
{
}

CliContext::~CliContext() = default;

ZRDataSource* CliContext::data()
{
    // Opened once; later calls reuse the same source.
    if (m_Data)
        return m_Data.get();
    // A command never makes a data file: a wrong name would otherwise leave
    // an empty one behind and report on it.
    if (!QFileInfo(m_DataFilePath).isFile()) {
        refuse(kNoDataFile.arg(native(m_DataFilePath)));
        return nullptr;
    }
    QString passphraseRefusal;
    try {
        // When the passphrase question gives up, it fills passphraseRefusal, which the catch below
        // prefers over the generic message.
        std::unique_ptr<ZRDataSource> data =
            DataFile::ConnectUnlocked(m_DataFilePath, CliPassphrase::Question(m_DataFilePath, &passphraseRefusal));
        // The key is only tried on the first read.
        const RecordSet tables = data->SQLSelect(QStringLiteral("select count(*) from sqlite_master"));
        // A file that opens but lists zero tables is refused as unreadable, even when the read did
        // not throw.
        if (!tables || tables.integer(0) == 0) {
            refuse(kUnreadable.arg(native(m_DataFilePath)));
            return nullptr;
        }
        m_Data = std::move(data);
    } catch (const std::exception&) {
        refuse(passphraseRefusal.isEmpty() ? kUnreadable.arg(native(m_DataFilePath)) : passphraseRefusal);
        return nullptr;
    }
    return m_Data.get();
}

void CliContext::closeData()
{
    if (m_Data)
        m_Data->Close();
    m_Data.reset();
}

int CliContext::refuse(const QString& reason)
{
    note(reason);
    m_Status = kRefused;
    return kRefused;
}

int CliContext::usage(const QString& reason)
{
    note(reason);
    m_Status = kUsage;
    return kUsage;
}

void CliContext::note(const QString& text)
{
    m_Err << text << Qt::endl;
}

std::function<void(int value, int maximum)> CliContext::progress(const QString& what)
{
    // Without a terminal on standard error, an empty function is returned; calling an empty
    // std::function throws, so callers test it first.
    if (!::isatty(STDERR_FILENO))
        return {};
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    return [this, what, started](int value, int maximum) {
        // Nothing is shown during the first second or without a positive maximum, which also keeps
        // the division below from dividing by zero.
        if (started->elapsed() < 1000 || maximum <= 0)
            return;
        // The percentage is worked out in 64 bits so value times 100 cannot overflow, and it is
        // capped at 100; for example, 150 of 600 prints 25%. The leading carriage return
        // overwrites the previous figure on the same line.
        m_Err << QStringLiteral("\r%1 %2%").arg(what).arg(qMin(100, int(qint64(value) * 100 / maximum)));
        if (value >= maximum)
            m_Err << Qt::endl;
        m_Err.flush();
    };
}

QString CliContext::outputTarget(const QString& path)
{
    const QString target = QFileInfo(path).absoluteFilePath();
    // Compared as absolute paths, so a relative name for the data file is caught too.
    if (target == QFileInfo(m_DataFilePath).absoluteFilePath()) {
        notWritten(target, QStringLiteral("it is the data file"));
        return {};
    }
    return target;
}

int CliContext::notWritten(const QString& target, const QString& error)
{
    return refuse(kNotWritten.arg(native(target), error));
}

bool CliContext::writeOutput(const QString& path,
                             const std::function<bool(const QString& part, QString* error)>& write)
{
    const QString target = outputTarget(path);
    if (target.isEmpty())
        return false;
    const QString part = target + QStringLiteral(".part");
    // Any .part left from an earlier run is removed first, so Create starts from nothing.
    QFile::remove(part);
    QString error;
    if (!OwnerOnlyFiles::Create(part)) {
        refuse(kNotWritten.arg(native(target), QStringLiteral("the folder cannot be written")));
        return false;
    }
    if (!write(part, &error)) {
        QFile::remove(part);
        refuse(kNotWritten.arg(native(target), error));
        return false;
    }
    // Restricts the finished part to its owner before it takes the target name.
    OwnerOnlyFiles::Restrict(part);
    // On every failure the .part is removed, so only a complete, accepted file appears under the
    // target name.
    if (!OwnerOnlyFiles::Replace(part, target)) {
        QFile::remove(part);
        refuse(kNotWritten.arg(native(target), QStringLiteral("it could not be put in place")));
        return false;
    }
    return true;
}

int CliContext::campaignOption()
{
    if (!m_Parser.isSet(QStringLiteral("campaign")))
        return 0;
    const QString text = m_Parser.value(QStringLiteral("campaign")).trimmed();
    bool number = false;
    const int campaign = text.toInt(&number);
    // Example: "abc" or "-5" is a usage error, while "202603" goes on to the lookup in the file.
    if (!number || campaign <= 0) {
        usage(kBadCampaign.arg(text));
        return -1;
    }
    // The data file is opened only once the number is well formed; if opening fails, data() has
    // already refused.
    ZRDataSource* source = data();
    if (!source)
        return -1;
    const RecordSet found =
        source->SQLSelect(QStringLiteral("select count(*) from campaigns where id=%1").arg(campaign));
    if (!found || found.integer(0) == 0) {
        refuse(kNoCampaign.arg(campaign));
        return -1;
    }
    return campaign;
}
