/*
 * Helpers for the QTreeWidget lists of the customer window. makeList builds a flat list with
 * headings. SortableRow orders rows by a key stored in a data role when both rows carry one. The
 * invoice flag functions keep a Yes/No text beside a boolean in a data role. Because keys and
 * flags live in roles, the displayed text does not decide sorting or the flag.
 */
#include "customers/CustomerListRows.h"

#include <QDate>
#include <QHeaderView>
#include <QLocale>
#include <QTreeWidget>

namespace CustomerListRows {

namespace {
// The role that holds a cell's sort key when it does not sort as text.
constexpr int kSortKeyRole = Qt::UserRole + 1;
// The role that holds an invoice's paid or delivered flag.
constexpr int kFlagRole = Qt::UserRole + 1;
} // namespace

void SortableRow::setKey(int column, const QVariant& key)
{
    setData(column, kSortKeyRole, key);
}

bool SortableRow::operator<(const QTreeWidgetItem& other) const
{
    // Without a tree widget, column 0 is compared.
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    const QVariant mine = data(column, kSortKeyRole);
    const QVariant theirs = other.data(column, kSortKeyRole);
    // Keys decide only when both rows have one in the sorted column. A keyed cell against a plain
    // cell, or two plain cells, compare by text without regard to case.
    if (mine.isValid() && theirs.isValid())
        return QVariant::compare(mine, theirs) == QPartialOrdering::Less;
    return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
}

QTreeWidget* makeList(QWidget* parent, const char* name, const QStringList& headings,
                      const QList<int>& hidden, const QList<int>& rightAligned)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setColumnCount(headings.size());
    list->setHeaderLabels(headings);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->header()->ensurePolished();
    for (int column : hidden)
        list->setColumnHidden(column, true);
    for (int column : rightAligned)
        list->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    return list;
}

void setInvoiceFlag(QTreeWidgetItem* row, int column, bool set)
{
    row->setText(column, set ? QStringLiteral("Yes") : QStringLiteral("No"));
    // invoiceFlag reads only this role, not the Yes/No text, and a row that was never given a flag
    // reads as false.
    row->setData(column, kFlagRole, set);
}

bool invoiceFlag(const QTreeWidgetItem* row, int column)
{
    return row->data(column, kFlagRole).toBool();
}

QString shortDate(const QString& sqlDate)
{
    // Only the first ten characters are parsed, so a date-and-time text of the form YYYY-MM-DD
    // hh:mm:ss yields its date. Text that is not an ISO date is returned unchanged.
    const QDate date = QDate::fromString(sqlDate.left(10), Qt::ISODate);
    return date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : sqlDate;
}

} // namespace CustomerListRows
