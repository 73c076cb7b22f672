/*
 * Adds the import command, which reads a postcode, campaign or brochure file into the data file.
 * import checks the two positional arguments and that the file exists before it opens the data
 * file. It then hands over to importPostcodes, or to importExchange with the matching import
 * function and bad-file message. Each import outcome becomes either a note and kSuccess or a
 * refusal carrying the text the import window shows, folded onto one line.
 */
#include "cli/CliCommand.h"
#include "cli/CliContext.h"

#include "app/ExchangeWindow.h"
#include "campaigns/CampaignExchange.h"
#include "campaigns/wCampaignExchange.h"
#include "postcodes/Postcodes.h"
#include "postcodes/wPostcodeImport.h"
#include "products/BrochureExchange.h"
#include "products/wProductExchange.h"

#include <QCommandLineParser>
#include <QFileInfo>

// The imports say what the import windows say, each message on one line.
namespace {

QString oneLine(QString text)
{
    // Paragraph breaks become one space first and single newlines after, so "A\n\nB\nC" gives "A B
    // C"; in the other order a paragraph break would leave two spaces.
    return text.replace(QStringLiteral("\n\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

int importPostcodes(CliContext& context, ZRDataSource& data, const QString& file)
{
    using Result = Postcodes::Importer::Result;
    Postcodes::Importer importer(&data);
    // Without a question to ask, a list cut short by a line of another
    // width is never stored.
    switch (importer.Import(file, context.progress(QStringLiteral("Importing")))) {
    case Result::Imported:
        context.note(wPostcodeImport::ImportedMessage(importer.importedCount()));
        return kSuccess;
    case Result::BadValues:
        return context.refuse(oneLine(Postcodes::Importer::BadValueMessage(importer.badValue())));
    case Result::Partial:
        return context.refuse(oneLine(Postcodes::Importer::ShortfallMessage(importer.shortfall())));
    case Result::NotFound:
        return context.refuse(wPostcodeImport::NotFoundMessage(file));
    case Result::NoRecords:
        return context.refuse(oneLine(wPostcodeImport::NoPostcodesMessage()));
    // Cancelled and Failed, like any result not named here, end in the general error message after
    // the switch.
    case Result::Cancelled:
    case Result::Failed:
        break;
    }
    return context.refuse(wPostcodeImport::ErrorMessage());
}

using ExchangeImport = ExchangeFile::Result (*)(ZRDataSource&, const QString&, const ExchangeFile::Progress&,
                                                QString*);

int importExchange(CliContext& context, ZRDataSource& data, const QString& file, ExchangeImport import,
                   const QString& badFile)
{
    using Result = ExchangeFile::Result;
    // The import may fill note with a message to show after success, or with the reason a file was
    // refused.
    QString note;
    switch (import(data, file, context.progress(QStringLiteral("Importing")), &note)) {
    case Result::Done:
        if (!note.isEmpty())
            context.note(oneLine(note));
        return kSuccess;
    case Result::BadFile:
        // The bad-file message alone, or followed by ": " and the import's reason on one line.
        return context.refuse(note.isEmpty() ? badFile : badFile + QStringLiteral(": ") + oneLine(note));
    case Result::TooNew:
        return context.refuse(ExchangeWindow::kTooNew);
    // Cancelled, CannotCreate and Failed all fall through to the general import error.
    case Result::Cancelled:
    case Result::CannotCreate:
    case Result::Failed:
        break;
    }
    return context.refuse(ExchangeWindow::kImportError);
}

int import(CliContext& context)
{
    const QStringList arguments = context.arguments().positionalArguments();
    const QString kinds = QStringLiteral("import takes postcodes, campaigns or brochure, then the file.");
    if (arguments.size() != 2)
        return context.usage(kinds);
    const QString& kind = arguments[0];
    // The path is made absolute before any check, so every message names the full path.
    const QString file = QFileInfo(arguments[1]).absoluteFilePath();
    if (kind != QLatin1String("postcodes") && kind != QLatin1String("campaigns")
        && kind != QLatin1String("brochure"))
        return context.usage(kinds);
    // A missing or non-regular file is refused before the data file is opened.
    if (!QFileInfo(file).isFile())
        return context.refuse(wPostcodeImport::NotFoundMessage(file));
    ZRDataSource* data = context.data();
    // When no data file is available, the command ends with the status the context holds.
    if (!data)
        return context.status();
    if (kind == QLatin1String("postcodes"))
        return importPostcodes(context, *data, file);
    if (kind == QLatin1String("campaigns"))
        return importExchange(context, *data, file, CampaignExchange::ImportFile, wCampaignExchange::kBadFile);
    return importExchange(context, *data, file, BrochureExchange::ImportFile, wProductExchange::kBadFile);
}

} // namespace

CliCommand ImportCliCommand()
{
    CliCommand command;
    command.name = QStringLiteral("import");
    command.summary = QStringLiteral("Imports a postcode, campaign or brochure file.");
    command.description = QStringLiteral(
        "Imports a postcode file (.csv, .txt), a campaign exchange file (.kdc) or a brochure exchange\n"
        "file (.kdb) into the data file, all or nothing, as File > Import does. Refused while the\n"
        "program has the data file open.");
    command.changesDataFile = true;
    // Two positional arguments, in order: the kind, then the file.
    command.addOptions = [](QCommandLineParser& parser) {
        parser.addPositionalArgument(QStringLiteral("kind"), QStringLiteral("postcodes, campaigns or brochure"),
                                     QStringLiteral("postcodes|campaigns|brochure"));
        parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The file to import."));
    };
    command.run = import;
    return command;
}
