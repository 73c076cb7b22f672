/*
 * Adds sorting to the resizable grid. Header and corner clicks set the direction, and sortByType
 * picks text, number or money order from SortType. Each public Sort variant checks its range in
 * startSort, then a p*Sort helper takes one key per row and compares the keys through sortBy.
 * m_iColumn and m_iSortOrder carry the column and direction from startSort to the helpers, so a
 * helper relies on startSort, or SortAddressAsRowData, having run first.
 */
#include "reports/CStyleGridSort.h"

#include "data/CommonOptions.h"
#include "data/funcs.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

CStyleGridSort::CStyleGridSort(QWidget* parent) : cStyleGridResizable(parent)
{
    HandleColumnHeaderClicks = true;
    HandleCornerButtonClicks = true;
    m_iColumn = 1;
    SetRowHeaderWidth(10); // room for the corner button
}

// Money formatting is stripped and the locale decimal separator is turned into a point. The regex
// then reads only the leading number: "-3.5 kg" gives -3.5, and "kg" gives 0.
double CStyleGridSort::MoneyValue(const QString& text)
{
    QString plain = funcs::RemoveMoneyFormating(text).trimmed();
    const QString decimal = CommonOptions::DecimalSeperator();
    if (!decimal.isEmpty() && decimal != QLatin1String("."))
        plain.replace(decimal, QLatin1String("."));
    static const QRegularExpression number(QStringLiteral("^[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch m = number.match(plain);
    return m.hasMatch() ? m.captured(0).toDouble() : 0.0;
}

// m_bCancelHedarClicks blocks everything, even the signal. The signal goes out before the owner's
// callback, and a callback that returns true stops the built-in sort. The previous lock state is
// restored, so a caller that already held the lock keeps it.
void CStyleGridSort::HeaderClickEvent(int column)
{
    if (m_bCancelHedarClicks)
        return;
    emit HeaderClicked(column);
    if (OnColumnHeaderMouseClick && OnColumnHeaderMouseClick(column))
        return;
    if (!HandleColumnHeaderClicks)
        return;
    const bool wasLocked = LockDrawing();
    SetLockDrawing(true);
    // Clicking the column that shows the indicator reverses the order; another column starts ascending.
    SetSortBackwards(SortIndicatorColumn() == column ? !SortBackwards() : false);
    m_iColumn = column;
    sortByType();
    SetLockDrawing(wasLocked);
}

// Reverses the direction and sorts m_iColumn again. This path has no cancel-flag check.
void CStyleGridSort::CornerClickEvent()
{
    emit CornerClicked();
    if (OnCornerBtnClick && OnCornerBtnClick())
        return;
    if (!HandleCornerButtonClicks)
        return;
    const bool wasLocked = LockDrawing();
    SetLockDrawing(true);
    SetSortBackwards(!SortBackwards());
    sortByType();
    SetLockDrawing(wasLocked);
}

void CStyleGridSort::sortByType()
{
    switch (SortType) {
    case kSortNumber:
        NumericSort(m_iColumn);
        break;
    case kSortMoney:
        MoneySort(m_iColumn);
        break;
    default:
        Sort(m_iColumn);
        break;
    }
}

// The indicator and m_iSortOrder are set even when the range check then fails. A range of fewer
// than two rows returns false, leaving nothing to sort.
bool CStyleGridSort::startSort(int column, int first, int last)
{
    if (column < 1 || column > ColumnCount())
        return false;
    SetSortIndicatorColumn(column);
    m_iColumn = column;
    m_iSortOrder = SortBackwards() ? 1 : -1;
    return first >= 1 && last <= RowCount() && first < last;
}

// a goes before b only when compare returns the direction value: -1 gives ascending and 1 gives
// descending. Ties return false both ways.
void CStyleGridSort::sortBy(int first, int last, const std::function<int(int, int)>& compare)
{
    const int direction = m_iSortOrder;
    SortRows(first, last, [&](int a, int b) { return compare(a, b) == direction; });
}

void CStyleGridSort::Sort(int column)
{
    Sort(column, 1, RowCount());
}

void CStyleGridSort::Sort(int column, int first, int last)
{
    if (startSort(column, first, last))
        pSort(first, last);
}

void CStyleGridSort::NumericSort(int column)
{
    NumericSort(column, 1, RowCount());
}

void CStyleGridSort::NumericSort(int column, int first, int last)
{
    if (startSort(column, first, last))
        pNumericSort(first, last);
}

void CStyleGridSort::MoneySort(int column)
{
    MoneySort(column, 1, RowCount());
}

void CStyleGridSort::MoneySort(int column, int first, int last)
{
    if (startSort(column, first, last))
        pMoneySort(first, last);
}

void CStyleGridSort::SortAddress(int column)
{
    SortAddress(column, 1, RowCount());
}

void CStyleGridSort::SortAddress(int column, int first, int last)
{
    if (startSort(column, first, last))
        pAddressSort(first, last);
}

// Skips startSort, so no column or range check runs and the indicator is not changed. m_iColumn is
// not used by this sort.
void CStyleGridSort::SortAddressAsRowData(int first, int last)
{
    m_iSortOrder = SortBackwards() ? 1 : -1;
    pAddressSortAsRowData(first, last);
}

// Keys are indexed by row minus first. With first = 3, row 3's key sits at index 0, so compare
// must only see rows within first..last.
template <typename KeyOf, typename Compare>
void CStyleGridSort::sortByKeys(int first, int last, KeyOf keyOf, Compare compare)
{
    // Keys are taken once per row; comparing them is then cheap.
    QVector<decltype(keyOf(first))> keys;
    keys.reserve(last - first + 1);
    for (int r = first; r <= last; ++r)
        keys.append(keyOf(r));
    sortBy(first, last, [&](int a, int b) { return compare(keys[a - first], keys[b - first]); });
}

void CStyleGridSort::pSort(int first, int last)
{
    // Case-folded once, so that the comparisons ignore case cheaply.
    sortByKeys(
        first, last, [this](int r) { return CellText(r, m_iColumn).toCaseFolded(); },
        [](const QString& a, const QString& b) {
            const int c = QString::compare(a, b);
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        });
}

// Values are truncated toward zero: "2.9" gives 2 and "-2.9" gives -2, so 2.1 and 2.9 compare
// equal.
void CStyleGridSort::pNumericSort(int first, int last)
{
    sortByKeys(
        first, last,
        [this](int r) { return qint64(std::trunc(MoneyValue(CellText(r, m_iColumn)))); },
        funcs::CompareInteger);
}

void CStyleGridSort::pMoneySort(int first, int last)
{
    sortByKeys(
        first, last, [this](int r) { return MoneyValue(CellText(r, m_iColumn)); },
        funcs::CompareDouble);
}

void CStyleGridSort::pAddressSort(int first, int last)
{
    sortByKeys(
        first, last, [this](int r) { return funcs::AddressNumberKeyOf(CellText(r, m_iColumn)); },
        funcs::CompareAddressNumberKeys);
}

// Reads each row's item data instead of the text of the sort column.
void CStyleGridSort::pAddressSortAsRowData(int first, int last)
{
    sortByKeys(
        first, last, [this](int r) { return funcs::AddressNumberKeyOf(ItemData(r).toString()); },
        funcs::CompareAddressNumberKeys);
}
