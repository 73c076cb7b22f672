#pragma once

#include "reports/cStyleGridResizable.h"

#include <functional>

// The resizable printable grid that sorts its rows: a click on a column
// header sorts by that column (a second click on the same column reverses
// the order), the corner button reverses the current column. Columns sort as
// text (ignoring case), whole numbers, money amounts or street numbers;
// rows with equal keys keep their order.
class CStyleGridSort : public cStyleGridResizable
{
    Q_OBJECT
public:
    enum SortKind { kSortText = 0, kSortNumber = 1, kSortMoney = 2 };

    explicit CStyleGridSort(QWidget* parent = nullptr);

    int m_iColumn = 1;       // the sort column
    int m_iSortOrder = -1;   // -1 ascending, 1 descending
    bool HandleColumnHeaderClicks = true;
    bool HandleCornerButtonClicks = true;
    int SortType = kSortText;

    // The owner's say on clicks: return true when it handled the click itself.
    std::function<bool(int column)> OnColumnHeaderMouseClick;
    std::function<bool()> OnCornerBtnClick;

    // Sorts rows first..last (all rows without them) by the column.
    void Sort(int column);
    void Sort(int column, int first, int last);
    void NumericSort(int column);
    void NumericSort(int column, int first, int last);
    void MoneySort(int column);
    void MoneySort(int column, int first, int last);
    void SortAddress(int column);
    void SortAddress(int column, int first, int last);
    // Sorts rows first..last by the street numbers held as their row data.
    void SortAddressAsRowData(int first, int last);

    // The amount a money or number cell holds (0 when it holds none).
    static double MoneyValue(const QString& text);

protected:
    void HeaderClickEvent(int column) override;
    void CornerClickEvent() override;

    void pSort(int first, int last);
    void pNumericSort(int first, int last);
    void pMoneySort(int first, int last);
    void pAddressSort(int first, int last);
    void pAddressSortAsRowData(int first, int last);

private:
    bool startSort(int column, int first, int last);
    void sortBy(int first, int last, const std::function<int(int, int)>& compare);
    // Sorts by a key taken once per row (keyOf(row)), compared -1, 0 or 1.
    template <typename KeyOf, typename Compare>
    void sortByKeys(int first, int last, KeyOf keyOf, Compare compare);
    void sortByType();
};
