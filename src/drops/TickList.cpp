/*
 * Wraps a two-column QTreeWidget as a tick list, with a check box in the first column and the text
 * in the second. Double-clicking toggles a row, and each user tick change emits ticksChanged.
 * SetTexts and ToggleAll silence the widget's own signals while they change many rows, then emit
 * ticksChanged once.
 */
#include "drops/TickList.h"

#include <QHeaderView>

namespace {
enum Column { TickColumn, TextColumn };
}

TickList::TickList(const QString& tickHeader, int tickWidth, const QString& textHeader, QWidget* parent)
    : QTreeWidget(parent)
{
    setColumnCount(2);
    setHeaderLabels({tickHeader, textHeader});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
    header()->setStretchLastSection(true);
    header()->setSectionsMovable(false);
    setColumnWidth(TickColumn, tickWidth);
    // Both an item's tick and its text live on top-level items only, so the row index comes from
    // indexOfTopLevelItem.
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        SetTicked(indexOfTopLevelItem(item), !IsTicked(indexOfTopLevelItem(item)));
    });
    // itemChanged fires for any column; only tick changes are passed on.
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
        if (column == TickColumn)
            emit ticksChanged();
    });
}

void TickList::SetTexts(const QStringList& texts, bool ticked)
{
    {
        // The blocker keeps clear and each setCheckState from sending itemChanged, so the single
        // emit below is the only signal.
        const QSignalBlocker quiet(this);
        clear();
        for (const QString& text : texts) {
            auto* item = new QTreeWidgetItem(this, {QString(), text});
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(TickColumn, ticked ? Qt::Checked : Qt::Unchecked);
        }
    }
    emit ticksChanged();
}

QStringList TickList::TickedTexts() const
{
    QStringList texts;
    for (int row = 0; row < topLevelItemCount(); ++row) {
        if (IsTicked(row))
            texts << topLevelItem(row)->text(TextColumn);
    }
    return texts;
}

bool TickList::IsTicked(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item && item->checkState(TickColumn) == Qt::Checked;
}

void TickList::SetTicked(int row, bool ticked)
{
    if (QTreeWidgetItem* item = topLevelItem(row))
        item->setCheckState(TickColumn, ticked ? Qt::Checked : Qt::Unchecked);
}

void TickList::ToggleAll()
{
    if (topLevelItemCount() == 0)
        return;
    // The first row decides: if it is ticked, every row is unticked, and the other way round.
    const bool ticked = !IsTicked(0);
    {
        const QSignalBlocker quiet(this);
        for (int row = 0; row < topLevelItemCount(); ++row)
            SetTicked(row, ticked);
    }
    emit ticksChanged();
}
