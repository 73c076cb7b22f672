#pragma once

#include "reports/ReportGrid.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

class ZRDataSource;

// The rows of the delivery list: every customer invoice up to a campaign and
// order that still has a customer line undelivered or unpaid, with its
// balance, then the total of the balances and the number of customers. The
// window and the command line both list these.
struct DeliveryListRows
{
    struct Invoice
    {
        QString name;
        QString streetNumber;
        QString streetName;
        QString phone1;
        QString phone2;
        double balance = 0;
        QString due;   // the delivery date as the list shows it
        QString notes; // the delivery notes as the list shows them
    };

    inline static const QString kColPhone1Header = QStringLiteral("Phone 1");
    inline static const QString kColPhone2Header = QStringLiteral("Phone 2");

    QVector<Invoice> invoices;
    double balance = 0;
    QString customers; // the number of customers, empty when none was counted

    enum Column { ColName = 1, ColStNum, ColStName, ColPhone1, ColPhone2, ColAmount };

    // The column headers of the list, and the widths of its columns.
    static QStringList Headers();
    static QVector<int> ColumnWidths(const PageColumnWidthFn& pageColumnWidth);

    // The invoices the list selects (up to the campaign and order of the
    // condition): customer invoices with a line neither personal nor stock
    // that is undelivered or unpaid.
    static QString ListedInvoices(const QString& condition);

    // Up to campaign and order (0: every order of the campaign), with the
    // service charge as SQL text.
    static DeliveryListRows Read(ZRDataSource& data, qint32 campaign, int order, const QString& serviceChargeSql);

    // Replaces the writer's rows with the list: the two rows of every
    // invoice, the total and (when counted) the number of customers.
    void Fill(ReportGridWriter& grid) const;
    // Ends the page before an invoice whose two rows no longer fit on it.
    static bool PageBreak(const GridPagePrinter& printer, int row, int pageHeight, int y);
};
