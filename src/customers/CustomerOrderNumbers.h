#pragma once

#include <QList>

class QComboBox;
class ZRDataSource;

// The "Default Order #" menus of the customer form and the customer window:
// the order numbers of the campaigns still open for ordering.
namespace CustomerOrderNumbers {

// The distinct order numbers of the campaigns whose order-by date has not
// passed, ascending; empty when there are none or the query fails.
QList<int> OpenOrderNumbers(ZRDataSource& data);

// Fills the menu with the open order numbers of data (or only 1 when there
// are none and oneWhenNone is set) and selects n, where 0 stands for the
// DefaultOrderNumber option; the last entry when n is not offered. The
// menu's signals are blocked meanwhile, so filling it is never a change.
void Fill(ZRDataSource& data, QComboBox* menu, int n, bool oneWhenNone);

// The selected order number; 0 when nothing is selected.
int Selected(const QComboBox* menu);

} // namespace CustomerOrderNumbers
