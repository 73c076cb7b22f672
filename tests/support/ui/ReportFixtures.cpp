/*
 * Writes report-test rows straight into the data source with SQL through InvoiceFixtures, and
 * stores a report page setup in the preferences. It also reads results back: a grid's rows come
 * from StyleGrid cell texts, and CSV files come from a separate python3 process. Text values pass
 * through text(), which escapes and quotes them. Flags become 'true' or null.
 */
#include "support/ui/ReportFixtures.h"

#include "app/App.h"
#include "data/ZRDataSource.h"
#include "data/kovoAccPrefs.h"
#include "invoices/kovoAccCommonSQL.h"
#include "platform/StyleGrid.h"
#include "reports/ReportPageSetup.h"
#include "support/InvoiceFixtures.h"

#include <QPageLayout>
#include <QPrinter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

namespace ReportFixtures {

namespace {
// Wraps the escaped value in single quotes, making an SQL string literal.
QString text(const QString& value)
{
    return QLatin1Char('\'') + ZRDataSource::EscapeString(value) + QLatin1Char('\'');
}
// A set flag is the string 'true'; an unset one is SQL null.
QString flag(bool on)
{
    return on ? QStringLiteral("'true'") : QStringLiteral("null");
}
} // namespace

qint64 addLine(qint64 invoice, const Line& line)
{
    // Campaign 0 becomes a subquery, so the line takes its invoice's campaign inside the same
    // insert.
    const QString campaign = line.campaign != 0 ? QString::number(line.campaign)
                                                : QStringLiteral("(select campaign from invoices where id=%1)").arg(invoice);
    // The total fills both price and ttlprice, since %6 appears twice. Delivered and paid are a
    // fixed timestamp when set and null otherwise. Personal and stock are 'true' or 'false', never
    // null. The result is whatever InvoiceFixtures::insert gives for the row.
    return InvoiceFixtures::insert(
        QStringLiteral("insert into invoiceitems (invid,brochure,campaign,qty,prodcode,price,ttlprice,"
                       "delivered,paid,personalorder,stockorder) values (%1,%2,%3,%4,%5,%6,%6,%7,%8,%9,%10)")
            .arg(invoice)
            .arg(text(line.brochure), campaign)
            .arg(line.quantity)
            .arg(line.prodcode)
            .arg(kovoAccCommonSQL::SqlDecimal(line.total))
            .arg(line.delivered ? QStringLiteral("'2008-03-10 10:00:00'") : QStringLiteral("null"),
                 line.paid ? QStringLiteral("'2008-03-10 10:00:00'") : QStringLiteral("null"),
                 line.personal ? flag(true) : QStringLiteral("'false'"), line.stock ? flag(true) : QStringLiteral("'false'")));
}

void addProduct(qint64 prodcode, int campaign, const QString& brochure, const QString& description,
                const QString& shade)
{
    // Every product goes in at page 1 with price 1. The shade is always quoted, so an absent shade
    // is still a string, not null.
    InvoiceFixtures::execute(
        QStringLiteral("insert into products (prodcode,brochure,campaign,page,description,shade,price)"
                       " values (%1,%2,%3,1,%4,%5,1)")
            .arg(prodcode)
            .arg(text(brochure))
            .arg(campaign)
            .arg(text(description), text(shade)));
}

void setCustomerDetails(qint64 customer, const QString& stnum, const QString& stname, const QString& phone1,
                        const QString& phone2)
{
    // All four fields are overwritten together, each as a quoted text value.
    InvoiceFixtures::execute(QStringLiteral("update customers set stnum=%1, stname=%2, phone1=%3, phone2=%4 where id=%5")
                                 .arg(text(stnum), text(stname), text(phone1), text(phone2))
                                 .arg(customer));
}

void setDeliveryDetails(qint64 invoice, const QString& dueDate, const QString& notes)
{
    // The due date is stored as the caller's text, quoted, in whatever form it is given.
    InvoiceFixtures::execute(QStringLiteral("update invoices set deliverydue=%1, deliverynotes=%2 where id=%3")
                                 .arg(text(dueDate), text(notes))
                                 .arg(invoice));
}

void keepReportPaper(double width, double height, double margin)
{
    // A width of 0 or less leaves this empty, and the empty string is what gets stored.
    QString kept;
    if (width > 0) {
        ReportPageSetup setup;
        // Sizes and margins are in points, portrait, with the same margin on all four sides. For
        // example, 612, 792, 36 gives US Letter paper with half-inch margins.
        setup.Printer()->setPageLayout(QPageLayout(QPageSize(QSizeF(width, height), QPageSize::Point),
                                                   QPageLayout::Portrait,
                                                   QMarginsF(margin, margin, margin, margin)));
        kept = setup.SetupString();
    }
    App::Prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kReportPageSetup), kept);
}

QStringList rowTexts(const StyleGrid& grid, int row)
{
    QStringList texts;
    // Columns count from 1, so the loop includes ColumnCount itself.
    for (int column = 1; column <= grid.ColumnCount(); ++column)
        texts << grid.CellText(row, column);
    return texts;
}

QList<QStringList> allRows(const StyleGrid& grid)
{
    QList<QStringList> rows;
    // Rows count from 1 as well; a grid with no rows gives an empty list.
    for (int row = 1; row <= grid.RowCount(); ++row)
        rows << rowTexts(grid, row);
    return rows;
}

QList<QStringList> readCsv(const QString& path)
{
    QProcess python;
    // Python's csv module parses the file and prints its rows as JSON. Quoting and embedded line
    // breaks are therefore decoded by a parser independent of the program's own code.
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                 "    print(json.dumps(list(csv.reader(f))))"),
                  path});
    // The wait is bounded at 30 seconds. If python3 does not start or prints nothing parseable,
    // fromJson gives a document whose array() is empty, so no rows come back.
    python.waitForFinished(30000);
    QList<QStringList> rows;
    const QJsonArray array = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    for (const QJsonValue& row : array) {
        QStringList cells;
        // csv.reader yields only strings, so toString keeps every cell's text.
        for (const QJsonValue& cell : row.toArray())
            cells << cell.toString();
        rows << cells;
    }
    return rows;
}

} // namespace ReportFixtures
