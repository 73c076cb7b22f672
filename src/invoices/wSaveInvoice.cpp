/*
 * Asks whether to save the changes to an invoice and records the answer in OptionTaken as kSave,
 * kCancel or kDontSave. Save and Don't Save accept the dialog and Cancel rejects it, so the caller
 * reads OptionTaken after it closes. Save is the default button, so Return chooses it, while
 * Ctrl+S and Ctrl+D click Save and Don't Save.
 */
#include "invoices/wSaveInvoice.h"

#include "app/MenuBars.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

wSaveInvoice::wSaveInvoice(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("wSaveInvoice"));
    setWindowTitle(QStringLiteral("Save Invoice"));

    auto* question = new QLabel(QStringLiteral("Do you want to save the changes to this invoice?"), this);
    QFont bold = question->font();
    bold.setBold(true);
    question->setFont(bold);
    auto* consequence = new QLabel(QStringLiteral("If you don't save the changes will be lost."), this);

    bSave = new QPushButton(QStringLiteral("&Save"), this);
    bSave->setObjectName(QStringLiteral("bSave"));
    bSave->setToolTip(QStringLiteral("Save this invoice."));
    bSave->setDefault(true);
    bCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    bCancel->setToolTip(QStringLiteral("Don't save the invoice and don't close this window."));
    bDontSave = new QPushButton(QStringLiteral("&Don't Save"), this);
    bDontSave->setObjectName(QStringLiteral("bDontSave"));
    bDontSave->setToolTip(QStringLiteral("Discard any changes to this invoice."));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bDontSave);
    buttons->addStretch(1);
    buttons->addWidget(bCancel);
    buttons->addWidget(bSave);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addWidget(consequence);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    MenuBars::InstallMinimal(this);

    connect(bSave, &QPushButton::clicked, this, [this] { choose(kSave); });
    connect(bCancel, &QPushButton::clicked, this, [this] { choose(kCancel); });
    connect(bDontSave, &QPushButton::clicked, this, [this] { choose(kDontSave); });
    auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    // The shortcuts click the buttons rather than calling choose, so they take the same path as a
    // mouse click.
    connect(save, &QShortcut::activated, bSave, &QPushButton::click);
    auto* dontSave = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), this);
    connect(dontSave, &QShortcut::activated, bDontSave, &QPushButton::click);
}

void wSaveInvoice::choose(int option)
{
    // Set before the dialog closes so the value is ready when control returns to the caller.
    // Escape rejects without coming here, so it leaves OptionTaken unchanged.
    OptionTaken = option;
    if (option == kCancel)
        reject();
    else
        accept();
}
