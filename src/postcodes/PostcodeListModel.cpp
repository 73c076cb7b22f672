/*
 * Serves rows of five text columns to a view, and a proxy filters them by a trimmed find text.
 * setRows swaps the whole list inside a model reset. setFindText filters again only when the
 * trimmed text changes.
 */
#include "postcodes/PostcodeListModel.h"

void PostcodeListModel::setRows(QVector<Row> rows)
{
    // A reset rather than row inserts: views drop all indexes and reread the counts, which suits
    // replacing the whole list at once.
    beginResetModel();
    m_Rows = std::move(rows);
    endResetModel();
}

int PostcodeListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent has no children, so views never treat rows as trees.
    return parent.isValid() ? 0 : int(m_Rows.size());
}

int PostcodeListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PostcodeListModel::data(const QModelIndex& index, int role) const
{
    // Every role other than display gets an empty QVariant, so views use their default colours and
    // fonts.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_Rows.size())
        return {};
    return m_Rows.at(index.row()).at(index.column());
}

QVariant PostcodeListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const titles[ColumnCount] = {"id", "Pcode", "Suburb", "State", "Comments"};
    // Sections outside the five columns get no title.
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(titles[section]) : QVariant();
}

void PostcodeFindFilter::setFindText(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Comparing the trimmed text avoids filtering every row again when only spaces were typed.
    if (trimmed == m_Text)
        return;
    m_Text = trimmed;
    invalidateFilter();
}

bool PostcodeFindFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    // An empty text shows every row.
    if (m_Text.isEmpty())
        return true;
    const QAbstractItemModel* model = sourceModel();
    const QString suburb =
        model->index(sourceRow, PostcodeListModel::SuburbColumn, sourceParent).data().toString();
    // The suburb matches anywhere and in any letter case, while the postcode matches only as a
    // prefix: text 30 matches 3000 but not 1300.
    if (suburb.contains(m_Text, Qt::CaseInsensitive))
        return true;
    return model->index(sourceRow, PostcodeListModel::PcodeColumn, sourceParent)
        .data()
        .toString()
        .startsWith(m_Text);
}
