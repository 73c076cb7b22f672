#pragma once

#include "data/ServerConnection.h"

#include <QObject>
#include <memory>

class QWidget;
class ZRDataSource;
class kovoAccPrefs;

// The server side of the File menu: Open Server Database…, Copy Data File
// to Server… and Copy Server Database to Data File…, and the server opened
// at start when it is the remembered source. The dialogs and messages live
// here; ServerDatabase and DataCopy do the work, the App takes the source.
//
// The server's password is never stored. libpq finds it in its own password
// file (~/.pgpass, PGPASSFILE) or service (PGSERVICE); when it finds none,
// the program asks once and holds the answer in memory for the run.
class ServerCommands : public QObject
{
    Q_OBJECT
public:
    explicit ServerCommands(QObject* parent = nullptr);

    // The connection the preferences remember (without a password).
    static ServerConnection RememberedSettings(kovoAccPrefs& prefs);
    static void RememberSettings(kovoAccPrefs& prefs, const ServerConnection& settings);
    // A password an earlier version kept in the preferences: taken out of
    // the file and held for this run's connection to the remembered server.
    static void TakeStoredPassword(kovoAccPrefs& prefs);
    // Forgets the password held for the run (wiped).
    static void ForgetPassword();

    // "database on host", as the window titles name an open server source.
    static QString SourceName(const ZRDataSource& source);

    // Connects to the server, asking for the password when libpq has none.
    // Null when the user cancelled the question (nothing said) or the
    // server refused (refusal holds its message, without any password).
    static std::unique_ptr<ZRDataSource> Connect(QWidget* parent, ServerConnection settings, QString* refusal);

    // At start, the remembered server: connected, readied and handed to the
    // App. False, after telling the user why, when that failed.
    static bool OpenRemembered(QWidget* parent);

public slots:
    void _FileOpenServer_Action();
    void _FileCopyToServer_Action();
    bool _FileCopyToServer_Enabled();
    void _FileCopyToDataFile_Action();
    bool _FileCopyToDataFile_Enabled();
};
