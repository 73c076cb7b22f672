/*
 * Dialog that asks for a new area number. Create starts disabled and is enabled again after each
 * edit, but only while AreaNumber() is not empty. accept() refuses to close the dialog while the
 * text is not a number. mHasCancelled becomes false only through a successful accept.
 */
#include "drops/wNewAreaNumber.h"

#include "app/MenuBars.h"
#include "app/WindowPosition.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

wNewAreaNumber::wNewAreaNumber(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("wNewAreaNumber"));
    setWindowTitle(QStringLiteral("New Area"));

    auto* prompt = new QLabel(QStringLiteral("What is the number of the new area?"), this);
    eArea = new QLineEdit(this);
    eArea->setObjectName(QStringLiteral("eArea"));
    prompt->setBuddy(eArea);
    bCreate = new QPushButton(QStringLiteral("C&reate"), this);
    bCreate->setObjectName(QStringLiteral("bCreate"));
    bCreate->setDefault(true);
    bCreate->setEnabled(false);
    bCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    // With auto-default off, Enter goes to the default Create button and not to Cancel.
    bCancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bCancel);
    buttons->addWidget(bCreate);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(eArea);
    layout->addStretch();
    layout->addLayout(buttons);
    MenuBars::InstallMinimal(this);
    WindowPosition::Keep(this, QStringLiteral("wNewAreaNumber"));

    connect(eArea, &QLineEdit::textChanged, this, [this] { bCreate->setEnabled(!AreaNumber().isEmpty()); });
    connect(bCreate, &QPushButton::clicked, this, &wNewAreaNumber::accept);
    connect(bCancel, &QPushButton::clicked, this, &wNewAreaNumber::reject);
}

QString wNewAreaNumber::AreaNumber() const
{
    // At least one digit and nothing else. " 12 " is trimmed to "12" and accepted, while "1a" or
    // an empty field gives an empty string.
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    const QString number = eArea->text().trimmed();
    return digits.match(number).hasMatch() ? number : QString();
}

void wNewAreaNumber::accept()
{
    // Guards every path to accept, not just the button, so the dialog stays open while the number
    // is invalid.
    if (AreaNumber().isEmpty())
        return;
    mHasCancelled = false;
    QDialog::accept();
}

void wNewAreaNumber::reject()
{
    mHasCancelled = true;
    QDialog::reject();
}
