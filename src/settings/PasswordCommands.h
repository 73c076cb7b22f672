#pragma once

#include "settings/wPassword.h"

#include <QByteArray>
#include <QObject>
#include <functional>

class QWidget;
class ZRDataSource;

// File > Set Password…, Change Password… and Remove Password…: the App's
// commands for the passphrase of the open data file. Only the entries that
// apply are enabled: Set without a passphrase, Change and Remove with one.
class PasswordCommands : public QObject
{
    Q_OBJECT
public:
    // openSource: the open data source or null, never opening one.
    explicit PasswordCommands(std::function<ZRDataSource*()> openSource, QObject* parent = nullptr);

    // Re-encrypts the data file of data with passphrase (empty: the built-in
    // key) while a progress bar moves, then tells the user how it went.
    // False, and nothing done, for a source that is not a data file.
    static bool Apply(QWidget* parent, ZRDataSource& data, const QByteArray& passphrase);

public slots:
    void _FileSetPassword_Action();
    bool _FileSetPassword_Enabled();
    void _FileChangePassword_Action();
    bool _FileChangePassword_Enabled();
    void _FileRemovePassword_Action();
    bool _FileRemovePassword_Enabled();

private:
    // The open data file, if any.
    ZRDataSource* openFileSource() const;
    void run(wPassword::Purpose purpose);

    std::function<ZRDataSource*()> m_OpenSource;
};
