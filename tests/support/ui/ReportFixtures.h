#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class StyleGrid;

// Rows for the report tests on top of InvoiceFixtures (a product, an item
// line with its states, customer and invoice details), the rows a grid
// shows, and CSV files read back by an independent parser.
namespace ReportFixtures {

// An invoice line; campaign 0 takes the invoice's campaign.
struct Line
{
    qint64 prodcode = 12345;
    int quantity = 1;
    double total = 0;
    QString brochure = QStringLiteral("KC");
    int campaign = 0;
    bool delivered = false;
    bool paid = false;
    bool personal = false;
    bool stock = false;
};
qint64 addLine(qint64 invoice, const Line& line);
void addProduct(qint64 prodcode, int campaign, const QString& brochure, const QString& description,
                const QString& shade = QString());
void setCustomerDetails(qint64 customer, const QString& stnum, const QString& stname, const QString& phone1,
                        const QString& phone2 = QString());
// notes as the user typed them (line breaks are escaped on the way in).
void setDeliveryDetails(qint64 invoice, const QString& dueDate, const QString& notes);

// Keeps the shared report page setup in the preferences: paper of the
// given size in points with equal margins; an empty setup when width is 0.
void keepReportPaper(double width, double height, double margin = 0);

// The texts of a grid row, columns 1 to the last.
QStringList rowTexts(const StyleGrid& grid, int row);
// Every row of the grid, from row 1.
QList<QStringList> allRows(const StyleGrid& grid);

// The rows of a CSV file as Python's csv module reads them.
QList<QStringList> readCsv(const QString& path);

} // namespace ReportFixtures
