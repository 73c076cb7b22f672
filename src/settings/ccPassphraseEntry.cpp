/*
 * Two masked fields take a new passphrase and its repeat. A label beneath them shows either a
 * strength hint or a mismatch note, and a fixed warning sits below. Any edit of either field
 * refreshes the label through showHint and emits changed(), so the window around it can check
 * isAcceptable again. takePassphrase converts the typed text once, then empties both fields
 * through clear, which wipes each field's text after taking it out.
 */
#include "settings/ccPassphraseEntry.h"

#include "data/DataFilePassphrase.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
const QString kForgottenWarning =
    QStringLiteral("Keep the passphrase safe. If it is forgotten it cannot be recovered: nobody, not even "
                   "the makers of this program, can open the data file or its backups without it, and the "
                   "data is lost unless you have a backup that opens without it.");
const QString kNotTheSame = QStringLiteral("The two passphrases are not the same.");

QLineEdit* hiddenField(const char* name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setEchoMode(QLineEdit::Password);
    return field;
}
} // namespace

ccPassphraseEntry::ccPassphraseEntry(QWidget* parent) : QWidget(parent)
{
    tfPassphrase = hiddenField("tfPassphrase", this);
    tfConfirm = hiddenField("tfConfirm", this);
    lbStrength = new QLabel(this);
    lbStrength->setObjectName(QStringLiteral("lbStrength"));
    lbStrength->setWordWrap(true);
    lbWarning = new QLabel(kForgottenWarning, this);
    lbWarning->setObjectName(QStringLiteral("lbWarning"));
    lbWarning->setWordWrap(true);

    m_Fields = new QFormLayout;
    m_Fields->addRow(QStringLiteral("P&assphrase:"), tfPassphrase);
    m_Fields->addRow(QStringLiteral("&Type it again:"), tfConfirm);
    m_Fields->addRow(QString(), lbStrength);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_Fields);
    layout->addWidget(lbWarning);

    // Both fields share one handler because the mismatch rule depends on both of them.
    for (QLineEdit* field : {tfPassphrase, tfConfirm}) {
        connect(field, &QLineEdit::textChanged, this, [this] {
            showHint();
            emit changed();
        });
    }
    // Sets the label for the fields while they are still empty.
    showHint();
}

ccPassphraseEntry::~ccPassphraseEntry()
{
    // The window around it is already being torn down: wipe the fields
    // without telling it.
    const QSignalBlocker quiet(this);
    clear();
}

bool ccPassphraseEntry::isAcceptable() const
{
    return DataFilePassphrase::IsLongEnough(tfPassphrase->text()) && tfPassphrase->text() == tfConfirm->text();
}

QByteArray ccPassphraseEntry::takePassphrase()
{
    QByteArray passphrase = DataFilePassphrase::FromText(tfPassphrase->text());
    // Clearing a field that held text emits changed(), so a listener sees both fields empty after
    // the take.
    clear();
    return passphrase;
}

void ccPassphraseEntry::clear()
{
    for (QLineEdit* field : {tfPassphrase, tfConfirm}) {
        // The field lets go of its text, which is then overwritten here.
        QString text = field->text();
        field->clear();
        DataFilePassphrase::Wipe(text);
    }
}

void ccPassphraseEntry::showHint()
{
    const QString typed = tfPassphrase->text();
    // Example: with "correct horse" typed, a repeat of "correct" still shows the strength hint,
    // while "corx" shows the mismatch note. The hint allows a prefix, but isAcceptable needs the
    // two to be equal. A first entry that is not long enough always gets the strength hint.
    const QString confirm = tfConfirm->text();
    // Said once the second differs from the first, not while it is typed.
    if (!confirm.isEmpty() && DataFilePassphrase::IsLongEnough(typed) && !typed.startsWith(confirm))
        lbStrength->setText(kNotTheSame);
    else
        lbStrength->setText(DataFilePassphrase::StrengthHint(typed));
}
