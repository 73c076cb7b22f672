/*
 * Builds the Set, Change and Remove passphrase dialog from its Purpose: Remove shows only a field
 * for the passphrase in use, Set only the new-passphrase entry, and Change both, with their labels
 * made one width. Each edit of either part calls enableOK, so OK is enabled only once every part
 * shown is filled in acceptably. accept compares the typed current passphrase with
 * DataFilePassphrase::Matches before closing, and the caller then reads the new one with
 * takePassphrase. The current passphrase's text is cleared and handed to DataFilePassphrase::Wipe
 * both after that check and when the dialog is destroyed.
 */
#include "settings/wPassword.h"

#include "data/DataFilePassphrase.h"
#include "platform/Environment.h"
#include "settings/ccPassphraseEntry.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const QString kSetText =
    QStringLiteral("The data file and its backups will be encrypted with this passphrase instead of the "
                   "key built into the program. It is asked for whenever the data file is opened.");
const QString kChangeText =
    QStringLiteral("The data file and its backups from now on will be encrypted with the new passphrase.");
const QString kRemoveText =
    QStringLiteral("The data file will be encrypted with the key built into the program again: anyone who "
                   "has the program and the file can then open it.");
const QString kWrongCurrent = QStringLiteral("That is not the passphrase the data file is encrypted with.");

// Gives both the window title and the OK button's caption; the empty string after the switch is
// returned only for a value outside the three enumerators.
QString titleOf(wPassword::Purpose purpose)
{
    switch (purpose) {
    case wPassword::Purpose::Set:
        return QStringLiteral("Set Password");
    case wPassword::Purpose::Change:
        return QStringLiteral("Change Password");
    case wPassword::Purpose::Remove:
        return QStringLiteral("Remove Password");
    }
    return {};
}

QString textOf(wPassword::Purpose purpose)
{
    switch (purpose) {
    case wPassword::Purpose::Set:
        return kSetText;
    case wPassword::Purpose::Change:
        return kChangeText;
    case wPassword::Purpose::Remove:
        return kRemoveText;
    }
    return {};
}
} // namespace

wPassword::wPassword(Purpose purpose, QWidget* parent) : QDialog(parent), m_Purpose(purpose)
{
    setObjectName(QStringLiteral("wPassword"));
    setWindowTitle(titleOf(purpose));
    setWindowModality(Qt::ApplicationModal);

    lbText = new QLabel(textOf(purpose), this);
    lbText->setObjectName(QStringLiteral("lbText"));
    lbText->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbText);

    // Stays null for Set, so the label alignment below runs only for Change.
    QFormLayout* current = nullptr;
    if (purpose != Purpose::Set) {
        tfCurrent = new QLineEdit(this);
        tfCurrent->setObjectName(QStringLiteral("tfCurrent"));
        tfCurrent->setEchoMode(QLineEdit::Password);
        current = new QFormLayout;
        current->addRow(QStringLiteral("C&urrent passphrase:"), tfCurrent);
        layout->addLayout(current);
        connect(tfCurrent, &QLineEdit::textChanged, this, &wPassword::enableOK);
    }
    if (purpose != Purpose::Remove) {
        NewPassphrase = new ccPassphraseEntry(this);
        NewPassphrase->setObjectName(QStringLiteral("NewPassphrase"));
        layout->addWidget(NewPassphrase);
        connect(NewPassphrase, &ccPassphraseEntry::changed, this, &wPassword::enableOK);
    }
    // For Change, every label of both layouts gets the widest label's width: label hints of 120,
    // 95 and 80 pixels all become 120 wide, so the current field lines up with the new ones.
    if (current && NewPassphrase) {
        // One column of labels: the passphrase in use above the new one.
        QFormLayout* fields = NewPassphrase->fields();
        auto* first = qobject_cast<QLabel*>(fields->labelForField(NewPassphrase->tfPassphrase));
        if (first)
            first->setText(QStringLiteral("New p&assphrase:"));
        QList<QWidget*> labels{current->labelForField(tfCurrent), first,
                               fields->labelForField(NewPassphrase->tfConfirm),
                               fields->labelForField(NewPassphrase->lbStrength)};
        // labelForField and the qobject_cast can give null; those are dropped before sizeHint is
        // asked of each label.
        labels.removeAll(nullptr);
        int width = 0;
        for (QWidget* label : labels)
            width = std::max(width, label->sizeHint().width());
        for (QWidget* label : labels)
            label->setMinimumWidth(width);
    }
    layout->addStretch(1);

    bCancel = new QPushButton(QStringLiteral("Cancel"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    bOK = new QPushButton(titleOf(purpose), this);
    bOK->setObjectName(QStringLiteral("bOK"));
    bOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bCancel);
    buttons->addWidget(bOK);
    layout->addLayout(buttons);
    connect(bOK, &QPushButton::clicked, this, &wPassword::accept);
    connect(bCancel, &QPushButton::clicked, this, &wPassword::reject);

    setMinimumWidth(460);
    // Sets OK's first state from the still empty fields.
    enableOK();
}

wPassword::~wPassword()
{
    // Keeps a typed current passphrase from outliving the dialog in its field.
    clearCurrent();
}

void wPassword::clearCurrent()
{
    // Set dialogs have no current field, so there is nothing to wipe.
    if (!tfCurrent)
        return;
    // The field lets go of its text, which is then overwritten here.
    QString text = tfCurrent->text();
    tfCurrent->clear();
    DataFilePassphrase::Wipe(text);
}

void wPassword::enableOK()
{
    // A part the purpose leaves out counts as given.
    const bool currentGiven = !tfCurrent || !tfCurrent->text().isEmpty();
    const bool newGiven = !NewPassphrase || NewPassphrase->isAcceptable();
    bOK->setEnabled(currentGiven && newGiven);
}

void wPassword::accept()
{
    // accept is a public slot and can be reached without clicking OK, so the enabled state is
    // checked again here.
    if (!bOK->isEnabled())
        return;
    if (tfCurrent) {
        // The typed text is converted, compared, wiped and the field cleared before the result is
        // acted on, so a wrong entry is gone as well and must be typed again.
        QByteArray current = DataFilePassphrase::FromText(tfCurrent->text());
        const bool matches = DataFilePassphrase::Matches(current);
        DataFilePassphrase::Wipe(current);
        clearCurrent();
        if (!matches) {
            // The dialog stays open with focus back in the emptied field.
            Environment::current().showMessage(this, kWrongCurrent, Environment::MessageKind::Warning);
            tfCurrent->setFocus();
            return;
        }
    }
    QDialog::accept();
}

QByteArray wPassword::takePassphrase()
{
    // Remove has no new-passphrase entry and gives an empty array.
    return NewPassphrase ? NewPassphrase->takePassphrase() : QByteArray();
}
