/*
 * Adds the list command, which prints the campaigns, customers or invoices of the data file as a
 * table, CSV or JSON. list checks the kind and format, reads --campaign through the context, and
 * only then opens the data file. It builds the query for the kind and hands the record set to
 * TableOutput. The column aliases in each query become the output's headers.
 */
#include "cli/CliCommand.h"
#include "cli/CliContext.h"
#include "cli/TableOutput.h"

#include "invoices/kovoAccCommonSQL.h"
#include "data/ZRDataSource.h"
#include "data/kovoOptions.h"
#include "invoices/InvoiceAmount.h"

#include <QCommandLineParser>

namespace {

QString campaignsSql()
{
    // The aliases are the headers; "order" and "order by" are quoted because they are SQL
    // keywords.
    return QStringLiteral("select id as campaign, ordernumber as \"order\", orderby as \"order by\","
                          " delivery from campaigns order by id, ordernumber");
}

QString customersSql(int campaign)
{
    // A campaign above zero keeps only the customers with at least one invoice in it, and zero
    // lists every customer.
    const QString inCampaign =
        campaign > 0 ? QStringLiteral(" where id in (select custid from invoices where campaign=%1)").arg(campaign)
                     : QString();
    // Street number and name are joined with a space, and trim drops the space left when either is
    // missing, so a customer with only a street name shows just the name.
    return QStringLiteral("select id, name, trim(ifnull(stnum,'')||' '||ifnull(stname,'')) as address, suburb,"
                          " state, postcode, phone1, phone2, email, active from customers%1"
                          " order by name collate nocase, id")
        .arg(inCampaign);
}

QString invoicesSql(ZRDataSource& data, int campaign)
{
    // The service charge is read once from the options and written as a SQL decimal literal for
    // the printed amount.
    const QString charge = kovoAccCommonSQL::SqlDecimal(kovoOptions::ServiceCharge(data));
    const QString inCampaign = campaign > 0 ? QStringLiteral(" where i.campaign=%1").arg(campaign) : QString();
    // '%.2f' has no digit after the %, so arg leaves it for SQLite's printf, which shows 12.5 as
    // 12.50. The left join keeps invoices whose customer row is gone, with an empty name.
    return QStringLiteral("select i.id, i.campaign, i.ordernumber as \"order\", i.custid as customer, c.name,"
                          " i.orderdate as ordered, printf('%.2f',%1) as amount, printf('%.2f',%2) as paid"
                          " from invoices i left join customers c on c.id=i.custid%3"
                          " order by i.campaign, i.ordernumber, i.id")
        .arg(InvoiceAmount::PrintedSql(charge), InvoiceAmount::PaidSql(), inCampaign);
}

int list(CliContext& context)
{
    const QCommandLineParser& arguments = context.arguments();
    const QStringList what = arguments.positionalArguments();
    if (what.size() != 1)
        return context.usage(QStringLiteral("list takes one of: campaigns, customers, invoices."));
    TableOutput::Format format = TableOutput::Format::Table;
    // --format is parsed only when it is given; otherwise the output is a table.
    if (arguments.isSet(QStringLiteral("format"))
        && !TableOutput::ParseFormat(arguments.value(QStringLiteral("format")), format))
        return context.usage(QStringLiteral("--format takes table, csv or json."));
    const QString kind = what.first();
    if (kind != QLatin1String("campaigns") && kind != QLatin1String("customers")
        && kind != QLatin1String("invoices"))
        return context.usage(QStringLiteral("list takes one of: campaigns, customers, invoices."));

    // The campaign is read before the data file opens, so a wrong --campaign fails without
    // touching the file; a negative value means the context has already set the status.
    const int campaign = context.campaignOption();
    if (campaign < 0)
        return context.status();
    ZRDataSource* data = context.data();
    if (!data)
        return context.status();
    QString sql;
    if (kind == QLatin1String("campaigns"))
        sql = campaignsSql();
    else if (kind == QLatin1String("customers"))
        sql = customersSql(campaign);
    else
        sql = invoicesSql(*data, campaign);
    const RecordSet records = data->SQLSelect(sql);
    // A failed query is a refusal naming the kind and giving the engine's error.
    if (!records)
        return context.refuse(QStringLiteral("The %1 could not be read: %2").arg(kind, data->ErrorMessage()));
    // Any record set, even an empty one, goes through TableOutput in the chosen format.
    context.out() << TableOutput::FromRecords(records).Text(format);
    return kSuccess;
}

} // namespace

CliCommand ListCliCommand()
{
    CliCommand command;
    command.name = QStringLiteral("list");
    command.summary = QStringLiteral("Lists the campaigns, customers or invoices.");
    command.description = QStringLiteral(
        "Lists the campaigns, the customers or the invoices of the data file on standard output.\n"
        "With --campaign, only the customers with an invoice in that campaign, or its invoices.");
    command.addOptions = [](QCommandLineParser& parser) {
        parser.addPositionalArgument(QStringLiteral("what"), QStringLiteral("campaigns, customers or invoices"),
                                     QStringLiteral("campaigns|customers|invoices"));
        parser.addOption({QStringLiteral("campaign"), QStringLiteral("Only this campaign (e.g. 202603)."),
                          QStringLiteral("ID")});
        parser.addOption({QStringLiteral("format"), QStringLiteral("table (the default), csv or json."),
                          QStringLiteral("FORMAT")});
    };
    command.run = list;
    return command;
}
