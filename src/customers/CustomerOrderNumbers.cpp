/*
 * Fills order-number combo boxes from the campaigns still open for ordering, storing each number
 * as item data. Selected reads that data back, not the displayed text.
 */
#include "customers/CustomerOrderNumbers.h"

#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace CustomerOrderNumbers {

QList<int> OpenOrderNumbers(ZRDataSource& data)
{
    QList<int> numbers;
    // If the query gives a record set that tests false, the loop never runs and the list is empty.
    for (RecordSet rs = kovoCommonSQL::GetCampaignOrderNumberList(data, 0, true); rs && !rs.atEnd(); rs.moveNext())
        numbers << static_cast<int>(rs.integer(0));
    return numbers;
}

void Fill(ZRDataSource& data, QComboBox* menu, int n, bool oneWhenNone)
{
    if (n == 0)
        n = kovoOptions::DefaultOrderNumber(data);
    QList<int> numbers = OpenOrderNumbers(data);
    // With oneWhenNone set, the fallback entry 1 keeps the menu from being empty.
    if (numbers.isEmpty() && oneWhenNone)
        numbers << 1;
    const QSignalBlocker blocker(menu);
    menu->clear();
    for (int number : numbers)
        menu->addItem(QString::number(number), number);
    const int found = menu->findData(n);
    // When n is not offered, the last entry is chosen. On an empty menu count-1 is -1, so nothing
    // is selected and Selected returns 0.
    menu->setCurrentIndex(found >= 0 ? found : menu->count() - 1);
}

int Selected(const QComboBox* menu)
{
    return menu->currentIndex() >= 0 ? menu->currentData().toInt() : 0;
}

} // namespace CustomerOrderNumbers
