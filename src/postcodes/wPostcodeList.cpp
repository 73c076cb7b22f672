/*
 * Shows the imported postcodes in a tree view that reads them through a find filter layered over a
 * plain row model, so typing only narrows what is already loaded while the state menu decides what
 * is loaded. UpdateStates fills the menu from the distinct states in the table, and UpdateList
 * reloads the rows for the chosen state; Refresh runs both in that order after an import. The
 * first UpdateList fills the menu itself, and from then on every change of the menu's index
 * reloads the list.
 */
#include "postcodes/wPostcodeList.h"

#include "data/ZRDataSource.h"
#include "data/kovoOptions.h"
#include "postcodes/PostcodeCommands.h"
#include "postcodes/wPostcodeInfo.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QLineEdit>
#include <QTreeView>
#include <QVBoxLayout>

wPostcodeList::wPostcodeList(ZRDataSource& data, QWidget* parent)
    : DocumentWindow(QStringLiteral("wPostcodes"), Bar::Full, parent), m_Data(data)
{
    setObjectName(QStringLiteral("wPostcodeList"));
    setWindowTitle(QStringLiteral("Postcodes"));
    auto* central = new QWidget(this);
    setCentralWidget(central);

    // The view is given the filter, never the row model: rows set on m_Rows reach the view through
    // the filter, and shownRows hands out that same filtered model.
    m_Rows = new PostcodeListModel(this);
    m_Found = new PostcodeFindFilter(this);
    m_Found->setSourceModel(m_Rows);
    lbPostcodes = new QTreeView(central);
    lbPostcodes->setObjectName(QStringLiteral("lbPostcodes"));
    lbPostcodes->setModel(m_Found);
    lbPostcodes->setRootIsDecorated(false);
    lbPostcodes->setItemsExpandable(false);
    lbPostcodes->setUniformRowHeights(true);
    lbPostcodes->setAllColumnsShowFocus(true);
    lbPostcodes->setSortingEnabled(false);
    // The id is loaded into every row but kept out of sight.
    lbPostcodes->setColumnHidden(IdColumn, true);
    lbPostcodes->header()->setStretchLastSection(false);
    lbPostcodes->header()->setSectionResizeMode(SuburbColumn, QHeaderView::Stretch);
    lbPostcodes->setColumnWidth(PcodeColumn, 50);
    lbPostcodes->setColumnWidth(StateColumn, 60);
    lbPostcodes->setColumnWidth(CommentsColumn, 200);

    mStateSelect = new QComboBox(central);
    mStateSelect->setObjectName(QStringLiteral("mStateSelect"));
    mStateSelect->addItem(kovoOptions::kOptionAll);
    auto* showLabel = new QLabel(QStringLiteral("Show"), central);
    showLabel->setBuddy(mStateSelect);
    eFind = new QLineEdit(central);
    eFind->setObjectName(QStringLiteral("eFind"));
    eFind->setPlaceholderText(QStringLiteral("Find suburb or postcode"));
    eFind->setClearButtonEnabled(true);
    auto* findLabel = new QLabel(QStringLiteral("Fi&nd"), central);
    findLabel->setBuddy(eFind);
    // Shares the list's place in the layout; UpdateList shows exactly one of the two.
    stEmpty = new QLabel(QStringLiteral("No postcodes yet \u2014 click Import"), central);
    stEmpty->setObjectName(QStringLiteral("stEmpty"));
    stEmpty->setAlignment(Qt::AlignCenter);
    stEmpty->setVisible(false);

    bImport = new QPushButton(QStringLiteral("&Import"), central);
    bImport->setObjectName(QStringLiteral("bImport"));
    bHelp = new QPushButton(QStringLiteral("?"), central);
    bHelp->setObjectName(QStringLiteral("bHelp"));
    bHelp->setToolTip(QStringLiteral("About Postcodes"));
    bClose = new QPushButton(QStringLiteral("&Close"), central);
    bClose->setObjectName(QStringLiteral("bClose"));

    auto* top = new QHBoxLayout;
    top->addWidget(showLabel);
    top->addWidget(mStateSelect);
    top->addSpacing(12);
    top->addWidget(findLabel);
    top->addWidget(eFind, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bHelp);
    buttons->addWidget(bImport);
    buttons->addStretch();
    buttons->addWidget(bClose);
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(top);
    layout->addWidget(lbPostcodes, 1);
    layout->addWidget(stEmpty, 1);
    layout->addLayout(buttons);
    resize(560, 480);

    // Any change of state reloads from the database; UpdateStates blocks this signal while it
    // rebuilds the menu.
    connect(mStateSelect, &QComboBox::currentIndexChanged, this, &wPostcodeList::UpdateList);
    // Finding touches only the filter, not the database, and the view goes back to its first row
    // so the first match is in sight.
    connect(eFind, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_Found->setFindText(text);
        lbPostcodes->scrollToTop();
    });
    // The import window reports back when it has replaced the table
    // (PostcodeCommands refreshes every open list).
    connect(bImport, &QPushButton::clicked, this,
            [this] { PostcodeCommands::ImportPostcodes(m_Data); });
    connect(bHelp, &QPushButton::clicked, this, [this] { (new wPostcodeInfo(this))->show(); });
    connect(bClose, &QPushButton::clicked, this, &QWidget::close);
}

void wPostcodeList::UpdateStates()
{
    RecordSet rs = m_Data.SQLSelect(
        QStringLiteral("select distinct(state) from postcodes order by state"));
    // With no postcodes, or a failed query, the menu keeps only All and m_StatesUpdated stays
    // false, so the next UpdateList tries again.
    if (!rs || rs.recordCount() == 0)
        return;

    // The representative's own state first; after a later import the state
    // the user is looking at stays chosen when the new list still has it.
    const QString wanted = m_StatesUpdated ? mStateSelect->currentText()
                                           : kovoOptions::RepState(m_Data).trimmed();
    // Without the blocker, clear and each addItem would move the index and reload the list part
    // way through the rebuild; callers reload once afterwards.
    const QSignalBlocker blocker(mStateSelect);
    mStateSelect->clear();
    mStateSelect->addItem(kovoOptions::kOptionAll);
    // Index 0 is All, kept when the wanted state is not in the new list; for example wanted "vic"
    // and states NSW, VIC give index 2.
    int chosen = 0;
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
        const QString state = rs.text(0);
        // A blank state gets no menu entry; its rows still show under All.
        if (state.isEmpty())
            continue;
        mStateSelect->addItem(state);
        if (state.compare(wanted, Qt::CaseInsensitive) == 0)
            chosen = mStateSelect->count() - 1;
    }
    mStateSelect->setCurrentIndex(chosen);
    m_StatesUpdated = true;
}

QString wPostcodeList::selectedState() const
{
    // Index 0 is All and -1 an empty menu; both mean no state filter.
    if (mStateSelect->currentIndex() <= 0)
        return QString();
    return mStateSelect->currentText();
}

void wPostcodeList::UpdateList()
{
    // UpdateStates sets the index with signals blocked, so this call does not come back into
    // UpdateList.
    if (!m_StatesUpdated)
        UpdateStates();

    QString sql = QStringLiteral("select id,pcode,locality,state,comments from postcodes");
    const QString state = selectedState();
    // The state goes into the SQL in capitals and escaped.
    if (!state.isEmpty())
        sql += QStringLiteral(" where state='")
               + ZRDataSource::EscapeString(state.toUpper(), true) + QLatin1Char('\'');
    sql += QStringLiteral(" order by state,locality");
    RecordSet rs = m_Data.SQLSelect(sql);

    QVector<PostcodeListModel::Row> rows;
    if (rs) {
        rows.reserve(rs.recordCount());
        for (rs.moveFirst(); !rs.atEnd(); rs.moveNext())
            rows.append({rs.text(0), rs.text(1), rs.text(2), rs.text(3), rs.text(4)});
    }
    m_Rows->setRows(std::move(rows));
    // Another state is another list: it starts at its top.
    lbPostcodes->scrollToTop();
    // With no postcodes at all, say how to get them.
    const bool none = m_Rows->rowCount() == 0 && state.isEmpty();
    // Only an empty list under All counts as no postcodes; a chosen state with no rows shows the
    // empty list instead.
    stEmpty->setVisible(none);
    lbPostcodes->setVisible(!none);
}

void wPostcodeList::Refresh()
{
    UpdateStates();
    UpdateList();
}
