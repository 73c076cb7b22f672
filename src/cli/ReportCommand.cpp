#include "cli/CliCommand.h"
#include "cli/CliContext.h"
#include "cli/TableOutput.h"

#include "data/SafeFile.h"
#include "data/ZRDataSource.h"
#include "data/kovoOptions.h"
#include "invoices/DeliveryListRows.h"
#include "invoices/kovoAccCommonSQL.h"

#include <QCommandLineParser>

namespace {

TableOutput deliveryList(ZRDataSource& data, int campaign, int order)
{
    const DeliveryListRows rows = DeliveryListRows::Read(
        data, campaign, order, kovoAccCommonSQL::SqlDecimal(kovoOptions::ServiceCharge(data)));
    TableOutput table;
    table.columns = DeliveryListRows::Headers();
    table.rows = rows.Cells();
    return table;
}

int report(CliContext& context)
{
    const QCommandLineParser& arguments = context.arguments();
    const QStringList names = arguments.positionalArguments();
    if (names.size() != 1 || names.first() != QLatin1String("delivery-list"))
        return context.usage(QStringLiteral("report takes the name of a report: delivery-list."));
    const QString out = arguments.value(QStringLiteral("out"));
    if (!out.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        return context.usage(QStringLiteral("report needs --out FILE.csv."));
    if (!arguments.isSet(QStringLiteral("campaign")))
        return context.usage(QStringLiteral("report needs --campaign ID."));
    int order = 0;
    if (arguments.isSet(QStringLiteral("order"))) {
        bool number = false;
        order = arguments.value(QStringLiteral("order")).toInt(&number);
        if (!number || order <= 0)
            return context.usage(QStringLiteral("--order takes an order number such as 1."));
    }
    const int campaign = context.campaignOption();
    if (campaign < 0)
        return context.status();
    ZRDataSource* data = context.data();
    if (!data)
        return context.status();
    const QByteArray csv = deliveryList(*data, campaign, order).Text(TableOutput::Format::Csv).toUtf8();
    const bool written = context.writeOutput(out, [&csv](const QString& part, QString* error) {
        SafeFile file(part);
        if (file.Open() && file.Write(csv) && file.Commit())
            return true;
        *error = file.ErrorString();
        return false;
    });
    return written ? kSuccess : context.status();
}

} // namespace

CliCommand ReportCliCommand()
{
    CliCommand command;
    command.name = QStringLiteral("report");
    command.summary = QStringLiteral("Writes a report's rows to a CSV file.");
    command.description = QStringLiteral(
        "Writes the rows of a report, as its window lists them, to a CSV file. Reports:\n"
        "  delivery-list   the invoices still to deliver or be paid, up to the campaign (and order)");
    command.addOptions = [](QCommandLineParser& parser) {
        parser.addPositionalArgument(QStringLiteral("report"), QStringLiteral("delivery-list"),
                                     QStringLiteral("delivery-list"));
        parser.addOption({QStringLiteral("campaign"), QStringLiteral("The campaign (e.g. 202603)."),
                          QStringLiteral("ID")});
        parser.addOption({QStringLiteral("order"), QStringLiteral("Up to this order of the campaign (default: all)."),
                          QStringLiteral("N")});
        parser.addOption({QStringLiteral("out"), QStringLiteral("The CSV file to write."), QStringLiteral("FILE.csv")});
    };
    command.run = report;
    return command;
}
