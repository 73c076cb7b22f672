/*
 * Adds the report command, which writes one of six reports either as a PDF laid out as its window
 * prints it or as a CSV of its rows. readRequest checks the arguments into a Request, and
 * makeReport turns that into a Report holding the layout and a fill function. report then fills a
 * StyleGridModel through a ReportGridWriter, and the .pdf or .csv ending of --out picks writePdf
 * or writeCsv. The fill functions hold the data source and paper by reference, so a Report is only
 * used while both live, as in report.
 */
#include "cli/CliCommand.h"
#include "cli/CliContext.h"
#include "cli/TableOutput.h"

#include "customers/CustomerReportRows.h"
#include "data/SafeFile.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"
#include "invoices/DeliveryListRows.h"
#include "invoices/InvoiceDetailRows.h"
#include "invoices/InvoiceReportText.h"
#include "invoices/InvoiceSummaryRows.h"
#include "invoices/TallySheetRows.h"
#include "invoices/kovoAccCommonSQL.h"
#include "platform/StyleGridModel.h"
#include "reports/ReportGrid.h"
#include "reports/ReportPaper.h"

#include <QCommandLineParser>

namespace {

// The accepted names in the order the usage note and help show them; makeReport treats the two
// names it does not test by name, packing-slips and invoice-detail, in its last branch.
const QStringList kReports = {QStringLiteral("delivery-list"),   QStringLiteral("packing-slips"),
                              QStringLiteral("tally-sheet"),     QStringLiteral("invoice-summary"),
                              QStringLiteral("invoice-detail"),  QStringLiteral("customers")};

// A report as its window lays it out and prints it.
struct Report
{
    QString title;
    QStringList headers;
    QVector<int> widths;
    QList<int> rightAligned;
    QList<int> rightHeaders;
    // False prints the rows without the column header row.
    bool withHeader = true;
    // Optional; writePdf wraps it into the printer's own page-break test and passes the printer
    // along.
    std::function<bool(const GridPagePrinter& printer, int row, int pageHeight, int y)> pageBreak;
    // Writes the rows into the grid, and may also change the column widths, as the detail branch
    // does.
    std::function<void(ReportGridWriter& grid)> fill;
};

// What the command asked for.
struct Request
{
    QString name;
    // 0 when no campaign was given; readRequest may replace it with the current campaign for a
    // customers list.
    qint32 campaign = 0;
    // 0 means all orders; readRequest accepts only positive values from --order.
    int order = 0;
    CustomerReportRows::Kind kind = CustomerReportRows::Kind::All;
};

QString orderList(int order)
{
    // The order as the text the row helpers take: 3 gives "3", and 0 gives an empty string for all
    // orders.
    return order > 0 ? QString::number(order) : QString();
}

Report makeReport(ZRDataSource& data, const Request& request, const ReportPaper& paper)
{
    using namespace InvoiceReportText;
    // Adapts the paper to the width callback that the row helpers expect, holding paper by
    // reference.
    const PageColumnWidthFn pageColumnWidth = [&paper](int less, int fallback, bool needsWidePage) {
        return paper.PageColumnWidth(less, fallback, needsWidePage);
    };
    // The service charge as a SQL decimal literal, shared by the branches that print amounts.
    const QString serviceCharge = kovoAccCommonSQL::SqlDecimal(kovoOptions::ServiceCharge(data));
    const QString orders = orderList(request.order);
    Report report;
    if (request.name == QLatin1String("delivery-list")) {
        report.title = kTitleDeliveryList;
        report.headers = DeliveryListRows::Headers();
        report.widths = DeliveryListRows::ColumnWidths(pageColumnWidth);
        // The amount column is right-aligned both in its cells and in its header.
        report.rightAligned = report.rightHeaders = {DeliveryListRows::ColAmount};
        report.pageBreak = &DeliveryListRows::PageBreak;
        // The request and charge are copied into the fill, while data is held by reference.
        report.fill = [&data, request, serviceCharge](ReportGridWriter& grid) {
            DeliveryListRows::Read(data, request.campaign, request.order, serviceCharge).Fill(grid);
        };
    } else if (request.name == QLatin1String("tally-sheet")) {
        report.title = kTitleTallySheet;
        report.headers = TallySheetRows::Headers();
        report.widths = TallySheetRows::ColumnWidths(pageColumnWidth);
        // The tally sheet is always sorted by product code.
        report.fill = [&data, request, orders](ReportGridWriter& grid) {
            TallySheetRows::Fill(grid, data, request.campaign, orders, TallySheetRows::Sort::ByProdcode);
        };
    } else if (request.name == QLatin1String("invoice-summary")) {
        report.title = kTitleInvoiceSummary;
        report.headers = InvoiceSummaryRows::Headers();
        report.widths = InvoiceSummaryRows::ColumnWidths(pageColumnWidth);
        report.rightAligned = report.rightHeaders = {InvoiceSummaryRows::ColAmount};
        report.fill = [&data, request, orders, serviceCharge](ReportGridWriter& grid) {
            InvoiceSummaryRows::FillCampaign(grid, data, serviceCharge, request.campaign, orders);
        };
    } else if (request.name == QLatin1String("customers")) {
        report.title = CustomerReportRows::Title(request.kind);
        report.headers = CustomerReportRows::Headers();
        report.widths = CustomerReportRows::ColumnWidths(pageColumnWidth);
        // Only the last-order cells are right-aligned; rightHeaders stays empty, so that header
        // keeps the default alignment.
        report.rightAligned = {CustomerReportRows::ColLastOrder};
        report.fill = [&data, request](ReportGridWriter& grid) {
            CustomerReportRows::Fill(grid, data.SQLSelect(CustomerReportRows::Sql(request.kind, request.campaign)),
                                     request.kind);
        };
    } else {
        // The detail report and the packing slips: blocks kept on a page,
        // printed without the column header, the customer columns as wide
        // as their longest texts.
        const bool packingSlips = request.name == QLatin1String("packing-slips");
        report.title = packingSlips ? kTitlePackingSlips : kTitleDetail;
        report.headers = InvoiceDetailRows::Headers();
        report.rightAligned = report.rightHeaders = {InvoiceDetailRows::ColAmount};
        report.withHeader = false;
        report.pageBreak = &InvoiceDetailRows::PageBreak;
        // The packing slips use their own query, and the detail report selects the campaign's
        // invoices ordered by customer name, then invoice id.
        const QString sql =
            packingSlips ? InvoiceDetailRows::CampaignPackingSlipsSql(serviceCharge, request.campaign, orders)
                         : InvoiceDetailRows::DetailSql(serviceCharge,
                                                        InvoiceDetailRows::CampaignSelection(request.campaign, orders)
                                                            + QStringLiteral(" order by c.name,i.id"));
        report.fill = [&data, sql, packingSlips, pageColumnWidth](ReportGridWriter& grid) {
            // The customer columns' widths are known only after the rows are written, so Fill
            // returns them and the widths are set afterwards.
            const InvoiceDetailRows::CustomerWidths widths = InvoiceDetailRows::Fill(grid, data, sql, packingSlips);
            const QVector<int> columns = InvoiceDetailRows::ColumnWidths(widths, pageColumnWidth);
            // Model columns 1 to columns.size() take vector entries 0 to size-1, so five widths
            // set columns 1 to 5.
            for (int column = 1; column <= columns.size(); ++column)
                grid.Model().ColumnAt(column).width = columns.at(column - 1);
        };
    }
    return report;
}

bool writeCsv(const QString& target, const Report& report, const StyleGridModel& model, QString* error)
{
    TableOutput table;
    table.columns = report.headers;
    // The CSV uses the report's headers as its columns and the filled grid's cells as its rows.
    table.rows = ReportGrid::Cells(model);
    SafeFile file(target);
    // Open, Write and Commit run in order and stop at the first failure, and any failure reports
    // the SafeFile's error string.
    if (file.Open() && file.Write(table.Text(TableOutput::Format::Csv).toUtf8()) && file.Commit())
        return true;
    *error = file.ErrorString();
    return false;
}

bool writePdf(const QString& target, const Report& report, const StyleGridModel& model, const ReportPaper& paper,
              QString* error)
{
    // The printer shows the header row only when report.withHeader is set.
    GridPagePrinter printer(model, ReportGrid::PrintedLook(report.withHeader));
    if (report.pageBreak)
        printer.pageBreak = [&printer, &report](int row, int pageHeight, int y) {
            return report.pageBreak(printer, row, pageHeight, y);
        };
    return ReportGrid::WritePdf(target, report.title, printer, paper, error);
}

// The options of the request; false (after the usage note) when one is wrong.
bool readRequest(CliContext& context, Request* request)
{
    const QCommandLineParser& arguments = context.arguments();
    const QStringList names = arguments.positionalArguments();
    // A count other than one, or a name not in kReports, is a usage error that lists every name.
    if (names.size() != 1 || !kReports.contains(names.first())) {
        context.usage(QStringLiteral("report takes the name of a report: %1.").arg(kReports.join(QStringLiteral(", "))));
        return false;
    }
    request->name = names.first();
    const bool customers = request->name == QLatin1String("customers");
    // --kind is checked only when given, and it is refused for any report but customers.
    if (arguments.isSet(QStringLiteral("kind"))) {
        if (!customers) {
            context.usage(QStringLiteral("--kind is for the customers report."));
            return false;
        }
        if (!CustomerReportRows::KindOfName(arguments.value(QStringLiteral("kind")), &request->kind)) {
            context.usage(QStringLiteral("--kind takes one of %1.")
                              .arg(CustomerReportRows::KindNames().join(QStringLiteral(", "))));
            return false;
        }
    }
    if (arguments.isSet(QStringLiteral("order"))) {
        bool number = false;
        // The value is parsed first, but the customers report refuses --order even when it is a
        // valid number.
        request->order = arguments.value(QStringLiteral("order")).toInt(&number);
        if (customers) {
            context.usage(QStringLiteral("the customers report takes no --order."));
            return false;
        }
        if (!number || request->order <= 0) {
            context.usage(QStringLiteral("--order takes an order number such as 1."));
            return false;
        }
    }
    const QString out = arguments.value(QStringLiteral("out"));
    // The ending is matched in any case, and report later uses the same test to choose the writer;
    // OUT.PDF gives a PDF.
    if (!out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
        && !out.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) {
        context.usage(QStringLiteral("report needs --out FILE.pdf or --out FILE.csv."));
        return false;
    }
    // Every report but customers needs --campaign, while the customers list can do without it.
    if (!customers && !arguments.isSet(QStringLiteral("campaign"))) {
        context.usage(QStringLiteral("report %1 needs --campaign ID.").arg(request->name));
        return false;
    }
    // A negative campaign means the option was refused and the context holds the status.
    request->campaign = context.campaignOption();
    if (request->campaign < 0)
        return false;
    // A customers list of a campaign without --campaign: the current one.
    if (customers && request->campaign == 0 && CustomerReportRows::CampaignBound(request->kind)) {
        ZRDataSource* data = context.data();
        if (!data)
            return false;
        request->campaign = kovoCommonSQL::GetCampaignIDCurrent(*data);
    }
    return true;
}

int report(CliContext& context)
{
    Request request;
    if (!readRequest(context, &request))
        return context.status();
    ZRDataSource* data = context.data();
    if (!data)
        return context.status();
    const QString out = context.arguments().value(QStringLiteral("out"));
    // The output place is settled only after the request is valid and the data file is open.
    const QString target = context.outputTarget(out);
    if (target.isEmpty())
        return context.status();

    // The paper from the reports' page setup sets both the column widths and the PDF page.
    const ReportPaper paper = ReportPaper::Remembered();
    const Report report = makeReport(*data, request, paper);
    StyleGridModel model;
    // Headers, widths and alignment go into the model first, so fill writes its rows under them.
    ReportGrid::SetColumns(model, report.headers, report.widths, report.rightAligned, report.rightHeaders);
    ReportGridWriter grid(model);
    report.fill(grid);

    QString error;
    // One filled model serves both formats; readRequest accepted only .pdf or .csv, so any other
    // ending here is .csv.
    const bool written = out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
                             ? writePdf(target, report, model, paper, &error)
                             : writeCsv(target, report, model, &error);
    // A failed write ends in the context's not-written result, naming the target and the error.
    return written ? kSuccess : context.notWritten(target, error);
}

} // namespace

CliCommand ReportCliCommand()
{
    CliCommand command;
    command.name = QStringLiteral("report");
    command.summary = QStringLiteral("Writes a report as a PDF or its rows as a CSV file.");
    command.description = QStringLiteral(
        "Writes a report as its window prints it (FILE.pdf, on the paper of the reports' page setup)\n"
        "or its rows as the window lists them (FILE.csv). Reports:\n"
        "  delivery-list    the invoices still to deliver or be paid, up to the campaign (and order)\n"
        "  packing-slips    the undelivered lines of the campaign's invoices, one slip per invoice\n"
        "  tally-sheet      the quantity of every product to order for the campaign's invoices\n"
        "  invoice-summary  the campaign's invoices with their amounts, the total and the profit\n"
        "  invoice-detail   the campaign's invoices with their lines\n"
        "  customers        a customer list (--kind all, active, ordered, not-ordered or new;\n"
        "                   the last three of --campaign, or of the current campaign)");
    command.draws = true;
    command.addOptions = [](QCommandLineParser& parser) {
        // The help line for the name lists every report, joined by "|".
        parser.addPositionalArgument(QStringLiteral("report"), kReports.join(QLatin1Char('|')),
                                     QStringLiteral("REPORT"));
        parser.addOption({QStringLiteral("campaign"), QStringLiteral("The campaign (e.g. 202603)."),
                          QStringLiteral("ID")});
        parser.addOption({QStringLiteral("order"),
                          QStringLiteral("The order of the campaign (the delivery list: up to it; default: all)."),
                          QStringLiteral("N")});
        parser.addOption({QStringLiteral("kind"), QStringLiteral("The customers list: %1 (default: all).")
                                                      .arg(CustomerReportRows::KindNames().join(QStringLiteral(", "))),
                          QStringLiteral("KIND")});
        parser.addOption({QStringLiteral("out"), QStringLiteral("The PDF or CSV file to write."),
                          QStringLiteral("FILE.pdf|FILE.csv")});
    };
    command.run = report;
    return command;
}
