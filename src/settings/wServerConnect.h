#pragma once

#include "data/ServerConnection.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Where the server database is: host, port, database, user and how the
// connection is secured. Test Connection and OK both connect with the
// settings shown; a refusal is told below them and the dialog stays, so the
// settings can be put right.
class wServerConnect : public QDialog
{
    Q_OBJECT
public:
    // Connects (dialog: the parent of any question it asks); the text to
    // show when that failed (the server's message), empty when it worked.
    using Connector = std::function<QString(QWidget* dialog, const ServerConnection&)>;

    wServerConnect(const QString& title, const ServerConnection& defaults, Connector connector,
                   QWidget* parent = nullptr);

    // The settings as the fields show them (no password: libpq or the
    // program's question provides it).
    ServerConnection settings() const;

    QLineEdit* tfHost;
    QLineEdit* tfPort;
    QLineEdit* tfDatabase;
    QLineEdit* tfUser;
    QComboBox* pmSslMode;
    QPushButton* bTest;
    QLabel* lbStatus;
    QPushButton* bCancel;
    QPushButton* bOK;

public slots:
    void accept() override;

private:
    void testConnection();
    void clearStatus();
    // The connector's outcome, after checking the port; empty when connected.
    QString tryConnecting();

    Connector m_Connector;
};
