#pragma once

#include "reports/ReportWindow.h"

#include <QList>

class CStyleGridSort;
class QLabel;
class ZRDataSource;

// "Product History": for chosen product codes or special ids, every campaign
// in which the code was sold and under it each invoice line that sold it
// (invoice campaign and order, quantity, customer and address). A new window
// for every request of the product list; it prints and exports as every
// list report does and is not refreshed after it was built.
class wProductHistory : public ReportWindow
{
    Q_OBJECT
public:
    explicit wProductHistory(ZRDataSource& data, QWidget* parent = nullptr);

    // A new window, shown and filled with the codes' history.
    static wProductHistory* Show(ZRDataSource& data, const QList<qint32>& codes, bool includeUnsold);

    // Fills the window (nothing for a code 0); with no codes it closes.
    void UpdateMultiList(const QList<qint32>& codes, bool includeUnsold);
    // 80, 80, the rest of the paper (210 without a page setup), 100, 80.
    void SetColWidths() override;

    QLabel* stProdDetail;
    CStyleGridSort* lbProductHistory;

public slots:
    // The page setup only: the widths stay as the list was built.
    void _FilePageSetup_Action();

private:
    ZRDataSource& m_Data;
};
