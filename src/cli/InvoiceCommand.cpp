/*
 * Adds the invoice command, which writes one invoice's customer copy to a PDF. The invoice number
 * and the .pdf name of --out are checked before the data file is opened. The copy is read with the
 * invoice options stored in that data file and then written to the place context.outputTarget
 * gives for --out.
 */
#include "cli/CliCommand.h"
#include "cli/CliContext.h"

#include "invoices/InvoiceCopy.h"
#include "invoices/InvoiceMailMessage.h"

#include <QCommandLineParser>

namespace {

int invoice(CliContext& context)
{
    const QCommandLineParser& arguments = context.arguments();
    const QStringList ids = arguments.positionalArguments();
    if (ids.size() != 1)
        return context.usage(QStringLiteral("invoice takes one invoice number."));
    bool number = false;
    const qint64 id = ids.first().toLongLong(&number);
    // Text that is not a whole number, as well as zero or below, is a usage error rather than a
    // refusal: both "12a" and "0" are turned away here.
    if (!number || id <= 0)
        return context.usage(QStringLiteral("\"%1\" is not an invoice number.").arg(ids.first()));
    const QString out = arguments.value(QStringLiteral("out"));
    // Without --out the value is empty, which also fails this test, so the option is required in
    // practice.
    if (!out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return context.usage(QStringLiteral("invoice needs --out FILE.pdf."));

    ZRDataSource* data = context.data();
    if (!data)
        return context.status();
    InvoiceCopy copy;
    // An invoice number that Read cannot find is a refusal, not a usage error.
    if (!InvoiceCopy::Read(*data, id, InvoiceCopyOptions::FromOptions(*data, false), copy))
        return context.refuse(QStringLiteral("There is no invoice %1 in the data file.").arg(id));
    // An empty target ends the command with the context's status, and nothing is written.
    const QString target = context.outputTarget(out);
    if (target.isEmpty())
        return context.status();
    // Written whole beside the target and renamed by the safe file.
    QString error;
    // The copy goes in as a one-element list, so the PDF holds this single invoice.
    if (!InvoiceMailMessage::WritePdf(target, {copy}, &error))
        return context.refuse(error);
    return kSuccess;
}

} // namespace

CliCommand InvoiceCliCommand()
{
    CliCommand command;
    command.name = QStringLiteral("invoice");
    command.summary = QStringLiteral("Writes the customer's copy of an invoice as a PDF.");
    command.description = QStringLiteral("Writes the customer's copy of invoice ID, as the program prints it, "
                                         "to a PDF file.");
    command.draws = true;
    command.addOptions = [](QCommandLineParser& parser) {
        parser.addPositionalArgument(QStringLiteral("ID"), QStringLiteral("The invoice number."));
        parser.addOption({QStringLiteral("out"), QStringLiteral("The PDF file to write."), QStringLiteral("FILE.pdf")});
    };
    command.run = invoice;
    return command;
}
