// kovo-generate-data: writes a large, realistic data file for benchmarks and
// demonstrations.
#include "generator/DataGenerator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

// Parses the command line into server connection settings and generator options, and rejects a
// malformed value with exit status 2 before any work starts. It then writes either a new data file
// or an empty server database, and reports the elapsed time and the row counts. Exit status 1
// means the output file exists without --force or the generation failed; 0 means success. The
// counts printed at the end are worked out again from the scale by Counts::forScale, not read back
// from the written rows.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kovo-generate-data"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes an encrypted data file of a representative with ten years of history."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("OUTPUT.kdf"),
                                 QStringLiteral("The data file to write (none with --server)."));
    const QCommandLineOption seedOption(QStringLiteral("seed"),
                                        QStringLiteral("Seed of the random choices (default 20070101)."),
                                        QStringLiteral("N"));
    const QCommandLineOption scaleOption(QStringLiteral("scale"),
                                         QStringLiteral("Multiplies every count, e.g. 0.01 for a small file "
                                                        "(default 1)."),
                                         QStringLiteral("F"));
    const QCommandLineOption todayOption(QStringLiteral("today"),
                                         QStringLiteral("The day the history leads up to, YYYY-MM-DD "
                                                        "(default the current date)."),
                                         QStringLiteral("DATE"));
    const QCommandLineOption forceOption(QStringLiteral("force"),
                                         QStringLiteral("Replace OUTPUT.kdf if it exists."));
    const QCommandLineOption serverOption(
        QStringLiteral("server"),
        QStringLiteral("Write into a PostgreSQL database that holds no data instead of a file (a new one gets "
                       "the schema). The connection follows the PG* environment variables (PGHOST, PGPORT, "
                       "PGDATABASE, PGUSER, PGPASSWORD, PGSERVICE) and ~/.pgpass, unless given below."));
    const QCommandLineOption hostOption(QStringLiteral("host"), QStringLiteral("Server host or socket folder."),
                                        QStringLiteral("HOST"));
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Server port."), QStringLiteral("N"));
    const QCommandLineOption databaseOption(QStringLiteral("database"), QStringLiteral("Database name."),
                                            QStringLiteral("NAME"));
    const QCommandLineOption userOption(QStringLiteral("user"), QStringLiteral("User name."), QStringLiteral("NAME"));
    parser.addOptions({seedOption, scaleOption, todayOption, forceOption, serverOption, hostOption, portOption,
                       databaseOption, userOption});
    // QCommandLineParser::process handles --help and unknown options itself and ends the program
    // there, so everything below sees only known options.
    parser.process(app);

    QTextStream err(stderr);
    QTextStream out(stdout);
    const QStringList positional = parser.positionalArguments();
    const bool toServer = parser.isSet(serverOption);
    // A file run needs exactly one positional argument and a --server run needs none; either
    // mismatch prints the help text and exits with status 2.
    if (positional.size() != (toServer ? 0 : 1)) {
        err << (toServer ? "Give no output file with --server.\n\n" : "Give exactly one output file.\n\n")
            << parser.helpText();
        return 2;
    }
    ServerConnection connection;
    // Unset values are left to libpq and the PG* variables.
    connection.port = 0;
    // An empty sslMode, like an empty host, database or user and a port of 0, leaves the setting
    // to libpq.
    connection.sslMode.clear();
    connection.host = parser.value(hostOption);
    connection.database = parser.value(databaseOption);
    connection.user = parser.value(userOption);
    // A port that does not parse, or lies outside 1 to 65535, stops the program; without --port
    // the port stays 0.
    if (parser.isSet(portOption)) {
        bool ok = false;
        connection.port = parser.value(portOption).toInt(&ok);
        if (!ok || connection.port <= 0 || connection.port > 65535) {
            err << "The port must be a number from 1 to 65535.\n";
            return 2;
        }
    }

    KovoGenerator::Options options;
    if (parser.isSet(seedOption)) {
        bool ok = false;
        // toUInt sets ok to false for text that is not an unsigned 32-bit number, which is the
        // range the message gives.
        options.seed = parser.value(seedOption).toUInt(&ok);
        if (!ok) {
            err << "The seed must be a whole number from 0 to 4294967295.\n";
            return 2;
        }
    }
    if (parser.isSet(scaleOption)) {
        bool ok = false;
        options.scale = parser.value(scaleOption).toDouble(&ok);
        // The negated comparison also turns away NaN, because every comparison with NaN is false;
        // 0.01 passes, while 0, -1 and 10.5 do not.
        if (!ok || !(options.scale > 0) || options.scale > 10) {
            err << "The scale must be a number greater than 0 and at most 10.\n";
            return 2;
        }
    }
    if (parser.isSet(todayOption)) {
        // Qt::ISODate reads YYYY-MM-DD; text in another form, or an impossible day such as the
        // thirtieth of February, gives an invalid QDate.
        options.today = QDate::fromString(parser.value(todayOption), Qt::ISODate);
        if (!options.today.isValid()) {
            err << "The date must be written YYYY-MM-DD.\n";
            return 2;
        }
    }

    QElapsedTimer timer;
    timer.start();
    QString error;
    QString written;
    double copySeconds = 0;
    // The timer covers the whole run, while generateServerDatabase reports the copy to the server
    // alone through copySeconds.
    if (toServer) {
        if (!KovoGenerator::generateServerDatabase(connection, options, &error, &copySeconds)) {
            err << error << '\n';
            return 1;
        }
        written = QStringLiteral("the server database");
    } else {
        const QString output = positional.first();
        const bool force = parser.isSet(forceOption);
        // Checked here so the message can point to --force; generateDataFile makes the same
        // refusal when force is false.
        if (QFileInfo::exists(output) && !force) {
            err << "The file " << QDir::toNativeSeparators(output)
                << " already exists; use --force to replace it.\n";
            return 1;
        }
        if (!KovoGenerator::generateDataFile(output, options, force, &error)) {
            err << error << '\n';
            return 1;
        }
        written = QDir::toNativeSeparators(output);
    }
    // QElapsedTimer::elapsed is in milliseconds, so 12345 prints as 12.3 s.
    const double seconds = timer.elapsed() / 1000.0;

    const KovoGenerator::Counts c = KovoGenerator::Counts::forScale(options.scale);
    out << "Wrote " << written << " in " << QString::number(seconds, 'f', 1) << " s";
    if (toServer)
        out << " (the copy to the server took " << QString::number(copySeconds, 'f', 1) << " s)";
    out << ":\n"
        << "  " << c.campaigns << " campaigns (" << c.campaignRows() << " orders)\n"
        << "  " << c.customers << " customers\n"
        << "  " << c.invoices << " invoices with " << c.invoiceItems << " items\n"
        << "  " << c.payments << " payments\n"
        << "  " << c.products << " products\n"
        << "  " << c.specials << " specials\n"
        << "  " << c.maildrops << " letterbox-drop addresses with " << c.maildropHistory
        << " history rows\n"
        << "  " << c.postcodes << " postcodes\n";
    return 0;
}
