#pragma once

#include <QByteArray>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class ccPassphraseEntry;

// Set Password, Change Password and Remove Password: the passphrase the data
// file is to be encrypted with. Changing and removing first ask for the
// passphrase in use, so that nobody at an unattended computer can do either.
class wPassword : public QDialog
{
    Q_OBJECT
public:
    enum class Purpose { Set, Change, Remove };

    explicit wPassword(Purpose purpose, QWidget* parent = nullptr);
    ~wPassword() override;

    // After Accepted: the new passphrase (empty when removing), after which
    // the fields are empty; the caller wipes it once used.
    QByteArray takePassphrase();

    QLabel* lbText;
    QLineEdit* tfCurrent = nullptr;
    ccPassphraseEntry* NewPassphrase = nullptr;
    QPushButton* bOK;
    QPushButton* bCancel;

public slots:
    void accept() override;

private:
    void enableOK();
    void clearCurrent();

    Purpose m_Purpose;
};
