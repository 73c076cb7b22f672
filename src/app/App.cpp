#include "app/App.h"

#include "data/EncryptionKeys.h"
#include "data/SchemaScripts.h"
#include "data/ZRDataSource.h"
#include "data/kovoAccPrefs.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
App* theApp = nullptr;
constexpr int kCurrentSchemaVersion = 7;
} // namespace

App::App(const QString& prefsFile, QObject* parent) : QObject(parent), m_PrefsFile(prefsFile)
{
    theApp = this;
}

App::~App()
{
    CloseDataSource();
    if (theApp == this)
        theApp = nullptr;
}

App* App::instance()
{
    return theApp;
}

kovoAccPrefs& App::prefs()
{
    if (!m_Prefs)
        m_Prefs = std::make_unique<kovoAccPrefs>(m_PrefsFile);
    return *m_Prefs;
}

kovoAccPrefs& App::Prefs()
{
    Q_ASSERT(theApp);
    return theApp->prefs();
}

ZRDataSource* App::DataSource()
{
    if (!theApp)
        return nullptr;
    if (!theApp->m_Data)
        theApp->SetmDataFile();
    return theApp->m_Data.get();
}

void App::CloseDataSource()
{
    if (m_Data) {
        m_Data->Close();
        m_Data.reset();
    }
}

QString App::rememberedDataFilePath()
{
    QString path = prefs().GetPref(QString::fromLatin1(kovoAccPrefs::kDataFilePath));
    if (path.isEmpty()) {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QDir().mkpath(documents);
        path = QDir(documents).absoluteFilePath(QStringLiteral("KovoAccData.kdf"));
        prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kDataFilePath), path);
    }
    return path;
}

bool App::SetmDataFile(const QString& file)
{
    QString path = file.isEmpty() ? rememberedDataFilePath() : file;
    QFileInfo info(path);
    if (!info.absoluteDir().exists())
        return false;
    path = info.absoluteFilePath();

    CloseDataSource();
    try {
        m_Data = std::make_unique<ZRDataSource>(ZRDataSource::FileSource,
                                                EncryptionKeys::DataFileKey(), path);
    } catch (const ZRExceptionConnectionError&) {
        return false;
    }
    prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kDataFilePath), path);

    RecordSet tables = m_Data->TableSchema();
    if (tables && tables.recordCount() > 0) {
        CheckSchema();
    } else {
        m_Data->Begin();
        m_Data->SQLExecute(SchemaScripts::dbstruct());
        if (m_Data->Error()) {
            m_Data->Rollback();
            CloseDataSource();
            return false;
        }
        m_Data->Commit();
    }
    m_Data->Rollback();
    return true;
}

void App::CheckSchema()
{
    ZRDataSource* data = m_Data.get();
    RecordSet rs = data->SQLSelect(QStringLiteral("select * from options where opt='schemav'"));
    if (!rs || rs.atEnd())
        return;
    const qint64 version = rs.integer(QStringLiteral("data"));
    if (version >= kCurrentSchemaVersion)
        return;
    const QString upgradeTo7 = data->SourceType() == ZRDataSource::FileSource
                                   ? SchemaScripts::upSchema6to7()
                                   : SchemaScripts::upSchema6to7pg();
    data->StartTransaction();
    if (version < 6)
        data->SQLExecute(SchemaScripts::upSchema5to6());
    if (!data->Error())
        data->SQLExecute(upgradeTo7);
    // A failed upgrade is rolled back whole, so the file stays at its old
    // version and intact instead of ending half-way between two schemas.
    if (data->Error())
        data->Rollback();
    else
        data->Commit();
}
