/*
 * Lets the user pick which address statuses to list: a TickList shows the given statuses, all
 * unticked, followed by a "(No Status)" row. "All" toggles every row through TickList::ToggleAll,
 * and OK and Cancel record which one closed the dialog in mHasCancelled before closing.
 * TickedStatuses and NoStatusTicked read the choice afterwards.
 */
#include "drops/wFilterAddressList.h"

#include "app/MenuBars.h"
#include "app/WindowPosition.h"
#include "drops/TickList.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

const QString wFilterAddressList::kFilterNoStatus = QStringLiteral("(No Status)");

wFilterAddressList::wFilterAddressList(const QStringList& statuses, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("wFilterAddressList"));
    setWindowTitle(QStringLiteral("Filter Address List"));

    lbFilterList = new TickList(QStringLiteral("Show"), 50, QStringLiteral("Status"), this);
    lbFilterList->setObjectName(QStringLiteral("lbFilterList"));
    // The no-status row is always appended last, so the list is never empty and NoStatusTicked can
    // find it by position.
    lbFilterList->SetTexts(QStringList(statuses) << kFilterNoStatus, false);

    bAll = new QPushButton(QStringLiteral("&All"), this);
    bAll->setObjectName(QStringLiteral("bAll"));
    bAll->setAutoDefault(false);
    bOK = new QPushButton(QStringLiteral("&OK"), this);
    bOK->setObjectName(QStringLiteral("bOK"));
    bOK->setDefault(true);
    bCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    bCancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bAll);
    buttons->addStretch();
    buttons->addWidget(bCancel);
    buttons->addWidget(bOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbFilterList, 1);
    layout->addLayout(buttons);
    MenuBars::InstallMinimal(this);
    WindowPosition::Keep(this, QStringLiteral("wFilterAddressList"));
    resize(300, 320);

    connect(bAll, &QPushButton::clicked, lbFilterList, &TickList::ToggleAll);
    connect(bOK, &QPushButton::clicked, this, &wFilterAddressList::accept);
    connect(bCancel, &QPushButton::clicked, this, &wFilterAddressList::reject);
}

// TickedTexts keeps row order, so when the no-status row is ticked it is the last ticked text and
// removeLast drops exactly it.
QStringList wFilterAddressList::TickedStatuses() const
{
    QStringList ticked = lbFilterList->TickedTexts();
    // The last row is "(No Status)" whatever the statuses are called.
    if (NoStatusTicked())
        ticked.removeLast();
    return ticked;
}

bool wFilterAddressList::NoStatusTicked() const
{
    return lbFilterList->IsTicked(lbFilterList->topLevelItemCount() - 1);
}

void wFilterAddressList::accept()
{
    // Set before closing, so the flag is already valid when exec returns.
    mHasCancelled = false;
    QDialog::accept();
}

void wFilterAddressList::reject()
{
    mHasCancelled = true;
    QDialog::reject();
}
