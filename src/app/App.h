#pragma once

#include <QObject>
#include <QString>
#include <memory>

class ZRDataSource;
class kovoAccPrefs;

// The application object: owns the preferences and the one open data source
// for the whole run. Every part of the program reaches them through
// App::Prefs() and App::DataSource().
class App : public QObject
{
    Q_OBJECT
public:
    // prefsFile: where the preferences live; empty for the user's standard
    // configuration folder.
    explicit App(const QString& prefsFile = QString(), QObject* parent = nullptr);
    ~App() override;

    static App* instance();

    // The preferences, created on first use.
    static kovoAccPrefs& Prefs();
    // The open data source; opens the remembered data file when none is open.
    // Can be null when no data file could be opened.
    static ZRDataSource* DataSource();
    // The open data source or null, without trying to open one.
    ZRDataSource* openDataSource() const { return m_Data.get(); }

    // Opens the given data file, or the remembered one when file is empty,
    // creating it with the full schema when it is new and upgrading an older
    // schema. True when the data file is open and ready.
    bool SetmDataFile(const QString& file = QString());
    void CheckSchema();
    void CloseDataSource();

private:
    kovoAccPrefs& prefs();
    QString rememberedDataFilePath();

    QString m_PrefsFile;
    std::unique_ptr<kovoAccPrefs> m_Prefs;
    std::unique_ptr<ZRDataSource> m_Data;
};
