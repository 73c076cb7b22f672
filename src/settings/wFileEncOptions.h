#pragma once

#include <QDialog>

class QPushButton;

// File options at start-up (Option key held, or --file-options): encrypts a
// plain database file, or decrypts one, with the data-file key, in place.
// Neither action reports back; a file that does not open is left as it was.
class wFileEncOptions : public QDialog
{
    Q_OBJECT
public:
    explicit wFileEncOptions(QWidget* parent = nullptr);

    void EncryptFile();
    void DecryptFile();

private:
    QPushButton* bEncrypt;
    QPushButton* bDecrypt;
    QPushButton* bClose;
};
