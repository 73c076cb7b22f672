/*
 * Dialog that chooses the areas, the campaign to distribute and how many earlier campaigns a drop
 * worksheet shows. Populate must run before the dialog is shown. It loads the distinct maildrops
 * areas into the tick list and the campaigns before, at and after the current one into a combo
 * box, with the current one selected. OK stays disabled, and accept() refuses, while no area is
 * ticked. Each change of campaign recomputes mCampaignPrevious.
 */
#include "drops/wSelectArea.h"

#include "app/MenuBars.h"
#include "app/WindowPosition.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonSQL.h"
#include "drops/TickList.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

wSelectArea::wSelectArea(ZRDataSource& data, QWidget* parent) : QDialog(parent), m_Data(data)
{
    setObjectName(QStringLiteral("wSelectArea"));
    setWindowTitle(QStringLiteral("Select Area"));

    auto* prompt = new QLabel(QStringLiteral("Select The Areas to report on."), this);
    lbAreas = new TickList(QStringLiteral("X"), 20, QStringLiteral("Area"), this);
    lbAreas->setObjectName(QStringLiteral("lbAreas"));
    mCampaign = new QComboBox(this);
    mCampaign->setObjectName(QStringLiteral("mCampaign"));
    mPreviousChoice = new QComboBox(this);
    mPreviousChoice->setObjectName(QStringLiteral("mPreviousChoice"));
    // The first entry is empty and is selected by default; the counts 0 to 6 follow.
    // PreviousCampaigns() reads the empty entry as 0.
    mPreviousChoice->addItem(QString());
    for (int count = 0; count <= 6; ++count)
        mPreviousChoice->addItem(QString::number(count));

    bAllAreas = new QPushButton(QStringLiteral("&All"), this);
    bAllAreas->setObjectName(QStringLiteral("bAllAreas"));
    bAllAreas->setAutoDefault(false);
    bOK = new QPushButton(QStringLiteral("&OK"), this);
    bOK->setObjectName(QStringLiteral("bOK"));
    bOK->setDefault(true);
    bCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    bCancel->setAutoDefault(false);

    auto* choices = new QFormLayout;
    choices->addRow(QStringLiteral("To Distribute Campaign"), mCampaign);
    choices->addRow(QStringLiteral("Previous Campaigns"), mPreviousChoice);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bAllAreas);
    buttons->addStretch();
    buttons->addWidget(bCancel);
    buttons->addWidget(bOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(lbAreas, 1);
    layout->addLayout(choices);
    layout->addLayout(buttons);
    MenuBars::InstallMinimal(this);
    WindowPosition::Keep(this, QStringLiteral("wSelectArea"));
    resize(300, 360);

    connect(bAllAreas, &QPushButton::clicked, lbAreas, &TickList::ToggleAll);
    // Nothing ticked would mean every area to the worksheet: OK waits for a tick.
    connect(lbAreas, &TickList::ticksChanged, this, [this] { bOK->setEnabled(!AreaList().isEmpty()); });
    // This also fires during Populate, after clear() and at setCurrentIndex(1). The last call
    // leaves mCampaignPrevious as the campaign before the current one.
    connect(mCampaign, &QComboBox::currentIndexChanged, this, [this] {
        mCampaignPrevious = kovoCommonSQL::GetCampaignIDOffsetFrom(m_Data, Campaign(), -1);
    });
    connect(bOK, &QPushButton::clicked, this, &wSelectArea::accept);
    connect(bCancel, &QPushButton::clicked, this, &wSelectArea::reject);
}

bool wSelectArea::Populate()
{
    QStringList areas;
    RecordSet rs =
        m_Data.SQLSelect(QStringLiteral("select distinct area from maildrops where area is not null order by area"));
    // After an SQL error or an invalid record set the area list stays empty, so Populate returns
    // false.
    if (!m_Data.Error() && rs) {
        for (rs.moveFirst(); !rs.atEnd(); rs.moveNext())
            areas << rs.text(0);
    }
    lbAreas->SetTexts(areas, true);
    const int current = kovoCommonSQL::GetCampaignIDCurrent(m_Data);
    mCampaign->clear();
    // Offsets -1, 0 and +1 give three entries, with the current campaign at index 1. Each entry's
    // data holds the campaign ID and its text holds the formatted form.
    for (int offset = -1; offset <= 1; ++offset) {
        const int campaign = offset == 0 ? current : kovoCommonSQL::GetCampaignIDOffsetFrom(m_Data, current, offset);
        mCampaign->addItem(kovoCommonSQL::FormatCampaignID(campaign, 0), campaign);
    }
    mCampaign->setCurrentIndex(1);
    return !areas.isEmpty();
}

QStringList wSelectArea::AreaList() const
{
    return lbAreas->TickedTexts();
}

int wSelectArea::Campaign() const
{
    // Reads the ID stored as item data; with nothing selected the invalid variant gives 0.
    return mCampaign->currentData().toInt();
}

int wSelectArea::PreviousCampaigns() const
{
    return mPreviousChoice->currentText().toInt(); // the empty choice reads 0
}

void wSelectArea::accept()
{
    // OK is already disabled in this case, but this check also covers Enter and any other way of
    // calling accept.
    if (AreaList().isEmpty())
        return;
    mHasCanceled = false;
    QDialog::accept();
}

void wSelectArea::reject()
{
    mHasCanceled = true;
    QDialog::reject();
}
