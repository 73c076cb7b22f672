/*
 * A small modal dialog offers two buttons. Each asks for a file and passes it, with the data-file
 * key, to FileEncryption to be encrypted or decrypted where it lies; Close accepts the dialog. The
 * buttons are wired in the constructor, and the two actions can also be called directly.
 */
#include "settings/wFileEncOptions.h"

#include "data/EncryptionKeys.h"
#include "data/FileEncryption.h"
#include "platform/Environment.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

wFileEncOptions::wFileEncOptions(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("wFileEncOptions"));
    setWindowTitle(QStringLiteral("File Options"));
    setModal(true);

    auto* note = new QLabel(
        tr("Encrypt a plain data file with the data-file key, or remove the encryption of a data "
           "file. The file is changed where it is."),
        this);
    note->setWordWrap(true);

    bEncrypt = new QPushButton(QStringLiteral("E&ncrypt File"), this);
    bEncrypt->setObjectName(QStringLiteral("bEncrypt"));
    bDecrypt = new QPushButton(QStringLiteral("&Decrypt File"), this);
    bDecrypt->setObjectName(QStringLiteral("bDecrypt"));
    bClose = new QPushButton(QStringLiteral("&Close"), this);
    bClose->setObjectName(QStringLiteral("bClose"));
    // With auto-default off, a button that takes focus does not become the default, so Return does
    // not start an encryption or decryption.
    for (QPushButton* button : {bEncrypt, bDecrypt, bClose})
        button->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bEncrypt);
    buttons->addWidget(bDecrypt);
    buttons->addStretch(1);
    buttons->addWidget(bClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    connect(bEncrypt, &QPushButton::clicked, this, &wFileEncOptions::EncryptFile);
    connect(bDecrypt, &QPushButton::clicked, this, &wFileEncOptions::DecryptFile);
    connect(bClose, &QPushButton::clicked, this, &QDialog::accept);
}

void wFileEncOptions::EncryptFile()
{
    const QString file = Environment::current().openFileName(this, QStringLiteral("E&ncrypt File"));
    // An empty name is taken as no choice, and nothing is changed.
    if (!file.isEmpty())
        FileEncryption::EncryptInPlace(file, EncryptionKeys::DataFileKey());
}

void wFileEncOptions::DecryptFile()
{
    const QString file = Environment::current().openFileName(this, QStringLiteral("&Decrypt File"));
    if (!file.isEmpty())
        FileEncryption::DecryptInPlace(file, EncryptionKeys::DataFileKey());
}
