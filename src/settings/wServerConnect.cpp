/*
 * Builds the server connection dialog from a ServerConnection of defaults and a Connector supplied
 * by the caller. Each field edit and SSL mode change clears the status line, so an outcome shown
 * belongs to the settings on screen. Test Connection and OK both go through tryConnecting, which
 * checks the port range, calls the connector with settings() and shows its tidied message. OK
 * closes the dialog only when that message is empty; Test Connection then shows kConnected
 * instead.
 */
#include "settings/wServerConnect.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// Shown only by Test Connection; a successful OK closes the dialog instead.
const QString kConnected = QStringLiteral("The connection works.");
const QString kTesting = QStringLiteral("Connecting…");
const QString kBadPort = QStringLiteral("The port is a number from 1 to 65535; leave it empty for the usual one.");

// The ways a connection may be secured, as libpq names them.
const QStringList& sslModes()
{
    // The combo box lists these in this order; a default sslMode that is not among them, or empty,
    // selects the first, prefer.
    static const QStringList modes{QStringLiteral("prefer"), QStringLiteral("require"),
                                   QStringLiteral("verify-full")};
    return modes;
}

// The validator lets through up to five digits, so 65536 to 99999 still get this far and are
// refused in tryConnecting.
constexpr int kHighestPort = 65535;
} // namespace

wServerConnect::wServerConnect(const QString& title, const ServerConnection& defaults, Connector connector,
                               QWidget* parent)
    : QDialog(parent), m_Connector(std::move(connector))
{
    setObjectName(QStringLiteral("wServerConnect"));
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);

    // Each line edit made here clears the status whenever its text changes.
    auto field = [this](const char* name, const QString& text) {
        auto* edit = new QLineEdit(text, this);
        edit->setObjectName(QString::fromLatin1(name));
        connect(edit, &QLineEdit::textChanged, this, &wServerConnect::clearStatus);
        return edit;
    };
    tfHost = field("tfHost", defaults.host);
    tfHost->setPlaceholderText(QStringLiteral("localhost"));
    // A port of 0 or less leaves the field empty, so the placeholder shows the usual port.
    tfPort = field("tfPort", defaults.port > 0 ? QString::number(defaults.port) : QString());
    tfPort->setPlaceholderText(QStringLiteral("5432"));
    // Digits only, whatever the locale: a port has no group separators.
    tfPort->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), tfPort));
    tfDatabase = field("tfDatabase", defaults.database);
    tfUser = field("tfUser", defaults.user);
    pmSslMode = new QComboBox(this);
    pmSslMode->setObjectName(QStringLiteral("pmSslMode"));
    pmSslMode->addItems(sslModes());
    const int mode = sslModes().indexOf(defaults.sslMode);
    pmSslMode->setCurrentIndex(mode < 0 ? 0 : mode);
    connect(pmSslMode, &QComboBox::currentIndexChanged, this, &wServerConnect::clearStatus);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("&Host:"), tfHost);
    fields->addRow(QStringLiteral("&Port:"), tfPort);
    fields->addRow(QStringLiteral("&Database:"), tfDatabase);
    fields->addRow(QStringLiteral("&User:"), tfUser);
    fields->addRow(QStringLiteral("&SSL mode:"), pmSslMode);

    bTest = new QPushButton(QStringLiteral("&Test Connection"), this);
    bTest->setObjectName(QStringLiteral("bTest"));
    // With auto-default off, focusing Test or Cancel does not take Enter away from OK.
    bTest->setAutoDefault(false);
    lbStatus = new QLabel(this);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    lbStatus->setWordWrap(true);
    // Lets the server's message be selected and copied.
    lbStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* test = new QHBoxLayout;
    test->addWidget(bTest);
    test->addStretch(1);

    bCancel = new QPushButton(QStringLiteral("Cancel"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    bCancel->setAutoDefault(false);
    bOK = new QPushButton(QStringLiteral("OK"), this);
    bOK->setObjectName(QStringLiteral("bOK"));
    bOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bCancel);
    buttons->addWidget(bOK);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(test);
    layout->addWidget(lbStatus);
    layout->addStretch(1);
    layout->addLayout(buttons);

    connect(bTest, &QPushButton::clicked, this, &wServerConnect::testConnection);
    connect(bOK, &QPushButton::clicked, this, &wServerConnect::accept);
    connect(bCancel, &QPushButton::clicked, this, &wServerConnect::reject);

    setMinimumWidth(440);
}

ServerConnection wServerConnect::settings() const
{
    ServerConnection settings;
    settings.host = tfHost->text().trimmed();
    // An empty port gives 0 from toInt; the text fields are trimmed and the SSL mode taken as
    // shown.
    settings.port = tfPort->text().toInt();
    settings.database = tfDatabase->text().trimmed();
    settings.user = tfUser->text().trimmed();
    settings.sslMode = pmSslMode->currentText();
    return settings;
}

void wServerConnect::clearStatus()
{
    // The outcome shown was that of other settings.
    lbStatus->clear();
}

QString wServerConnect::tryConnecting()
{
    // Checked before connecting: 70000 passes the five-digit validator but exceeds 65535, so the
    // port is selected and the message returned without calling the connector.
    if (tfPort->text().toInt() > kHighestPort) {
        tfPort->setFocus();
        tfPort->selectAll();
        return kBadPort;
    }
    // The connector is called synchronously on this thread, so repaint makes the waiting text
    // visible before it runs.
    lbStatus->setText(kTesting);
    lbStatus->repaint();
    // Without a connector the outcome is empty, which counts as connected.
    QString outcome = m_Connector ? m_Connector(this, settings()) : QString();
    // libpq indents the lines after the first; here they stand under it.
    QStringList lines = outcome.split(QLatin1Char('\n'));
    // "could not connect\n\tIs the server running?" becomes two lines, the second without its tab.
    for (QString& line : lines)
        line = line.trimmed();
    outcome = lines.join(QLatin1Char('\n'));
    // An empty outcome clears the waiting text; testConnection then replaces it with kConnected.
    lbStatus->setText(outcome);
    return outcome;
}

void wServerConnect::testConnection()
{
    if (tryConnecting().isEmpty())
        lbStatus->setText(kConnected);
}

// On a refusal the dialog stays open with the message shown under the fields.
void wServerConnect::accept()
{
    if (tryConnecting().isEmpty())
        QDialog::accept();
}
