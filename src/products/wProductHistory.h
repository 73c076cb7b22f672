#pragma once

#include "reports/ReportWindow.h"

#include <QHash>
#include <QList>

class CStyleGridSort;
class QLabel;

// "Product History": for chosen product codes or special ids, every campaign
// in which the code was sold and under it each invoice line that sold it
// (invoice campaign and order, quantity, customer and address). A new window
// for every request of the product list; it prints and exports as every
// list report does and is not refreshed after it was built.
class wProductHistory : public ReportWindow
{
    Q_OBJECT
public:
    explicit wProductHistory(QWidget* parent = nullptr);

    // A new window, shown and filled with the codes' history.
    static wProductHistory* Show(const QList<qint32>& codes, bool includeUnsold);

    // Fills the window; with no codes it closes.
    void UpdateMultiList(const QList<qint32>& codes, bool includeUnsold);
    // The blocks of one code (nothing for 0).
    void AddProduct(qint32 code, bool includeUnsold);
    // The invoice lines of one block of the code AddProduct is adding.
    void ShowInvoices(qint64 code, qint64 campaign);
    // 80, 80, the rest of the paper (210 without a page setup), 100, 80.
    void SetColWidths() override;

    QLabel* stProdDetail;
    CStyleGridSort* lbProductHistory;

public slots:
    // The page setup only: the widths stay as the list was built.
    void _FilePageSetup_Action();

private:
    // One invoice line of the code being added.
    struct Line
    {
        QString invoice;
        QString customer;
    };
    // The lines of the code being added, by the campaign of its blocks.
    QHash<qint64, QList<Line>> m_Lines;
    qint64 m_LinesCode = 0;
};
