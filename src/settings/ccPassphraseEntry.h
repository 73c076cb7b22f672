#pragma once

#include <QByteArray>
#include <QWidget>

class QFormLayout;
class QLabel;
class QLineEdit;

// A new passphrase typed twice, with a hint on its strength and the plain
// warning that a forgotten one cannot be recovered. Used by the password
// window and by the start wizard.
class ccPassphraseEntry : public QWidget
{
    Q_OBJECT
public:
    explicit ccPassphraseEntry(QWidget* parent = nullptr);
    ~ccPassphraseEntry() override;

    // Long enough, and the same in both fields.
    bool isAcceptable() const;
    // The passphrase (UTF-8), after which both fields are emptied; the caller
    // wipes it once used.
    QByteArray takePassphrase();
    // Empties both fields.
    void clear();
    // The labelled fields, for a window that lines up a field of its own
    // with them.
    QFormLayout* fields() const { return m_Fields; }

    QLineEdit* tfPassphrase;
    QLineEdit* tfConfirm;
    QLabel* lbStrength;
    QLabel* lbWarning;

signals:
    void changed();

private:
    void showHint();

    QFormLayout* m_Fields;
};
