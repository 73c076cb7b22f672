#pragma once

#include <QByteArray>
#include <QObject>

class QWidget;

// File > Set Password…, Change Password… and Remove Password…: the App's
// commands for the passphrase of the open data file. Only the entries that
// apply are enabled: Set without a passphrase, Change and Remove with one.
class PasswordCommands : public QObject
{
    Q_OBJECT
public:
    explicit PasswordCommands(QObject* parent = nullptr);

    // Re-encrypts the open data file with passphrase (empty: the built-in
    // key) while a progress bar moves, then tells the user how it went.
    static bool Apply(QWidget* parent, const QByteArray& passphrase);

public slots:
    void _FileSetPassword_Action();
    bool _FileSetPassword_Enabled();
    void _FileChangePassword_Action();
    bool _FileChangePassword_Enabled();
    void _FileRemovePassword_Action();
    bool _FileRemovePassword_Enabled();
};
