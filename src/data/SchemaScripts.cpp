/*
 * Assembles the SQL scripts of SchemaScripts from .sql files in the program's Qt resources. Each
 * public function names a script and lists the resource parts it is made of, and script joins
 * those parts with line breaks. A script is built once, under a mutex, and kept in a process-wide
 * table under its name. Later calls return the stored text, and threads that call together build
 * it only once. A missing part stops the program with qFatal rather than returning a partial
 * script.
 */
#include "data/SchemaScripts.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QStringList>

// Kept outside the namespaces because Q_INIT_RESOURCE cannot be used inside one.
static void initialiseSchemaResources()
{
    Q_INIT_RESOURCE(schema);
}

namespace {

QString part(const QString& name)
{
    // Example: the name "indexes" reads ":/schema/indexes.sql".
    QFile file(QStringLiteral(":/schema/") + name + QStringLiteral(".sql"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("schema script %s is missing from the resources", qPrintable(name));
    return QString::fromUtf8(file.readAll());
}

// A script made of several resource parts, built on first use and kept.
QString script(const QString& name, const QStringList& parts)
{
    // The lock covers both the lookup and the build, so two first calls cannot both build or both
    // insert.
    static QMutex mutex;
    static QHash<QString, QString> scripts;
    QMutexLocker locker(&mutex);
    auto found = scripts.constFind(name);
    if (found != scripts.constEnd())
        return found.value();
    // Registers the resources before the first part is read; it runs again each time a new script
    // is built.
    initialiseSchemaResources();
    QStringList texts;
    for (const QString& p : parts)
        texts << part(p);
    // The cache key is the name alone: a second call with the same name but other parts gets the
    // first text.
    return scripts.insert(name, texts.join(QLatin1Char('\n'))).value();
}

} // namespace

// A new data file: the full table set and the version-7 tables, then indexes, triggers, change
// counters, views and commissions, closed by the end and file-version parts.
QString SchemaScripts::dbstruct()
{
    return script(QStringLiteral("dbstruct"),
                  {QStringLiteral("tables"), QStringLiteral("tables7"), QStringLiteral("indexes"), QStringLiteral("triggers"),
                   QStringLiteral("changecounters"), QStringLiteral("views"), QStringLiteral("commissions"),
                   QStringLiteral("dbstruct-end"), QStringLiteral("fileVersion7")});
}

QString SchemaScripts::upSchema5to6()
{
    return script(QStringLiteral("upSchema5to6"), {QStringLiteral("upSchema5to6")});
}

QString SchemaScripts::upSchema5to6pg()
{
    return script(QStringLiteral("upSchema5to6pg"), {QStringLiteral("upSchema5to6pg")});
}

// The upgrade part is followed by the same version-7 parts as a new file, except the base tables
// and the change counters, then the schema-version and file-version parts.
QString SchemaScripts::upSchema6to7()
{
    return script(QStringLiteral("upSchema6to7"),
                  {QStringLiteral("upSchema6to7"), QStringLiteral("tables7"), QStringLiteral("indexes"),
                   QStringLiteral("triggers"), QStringLiteral("views"),
                   QStringLiteral("commissions"), QStringLiteral("schemaVersion7"),
                   QStringLiteral("fileVersion7")});
}

// As the file upgrade, but with the server's tables and triggers parts and no file-version part.
QString SchemaScripts::upSchema6to7pg()
{
    return script(QStringLiteral("upSchema6to7pg"),
                  {QStringLiteral("upSchema6to7pg"), QStringLiteral("tables7pg"), QStringLiteral("indexes"),
                   QStringLiteral("triggerspg"), QStringLiteral("views"), QStringLiteral("commissions"),
                   QStringLiteral("schemaVersion7")});
}

// The server's counterpart of dbstruct, with no file-version part.
QString SchemaScripts::dbstructpg()
{
    return script(QStringLiteral("dbstructpg"),
                  {QStringLiteral("tablespg"), QStringLiteral("tables7pg"), QStringLiteral("indexes"),
                   QStringLiteral("triggerspg"), QStringLiteral("changecounterspg"), QStringLiteral("views"),
                   QStringLiteral("commissions"), QStringLiteral("dbstruct-end")});
}

QString SchemaScripts::indexes()
{
    return script(QStringLiteral("indexes"), {QStringLiteral("indexes")});
}

QString SchemaScripts::changeCounters()
{
    return script(QStringLiteral("changecounters"), {QStringLiteral("changecounters")});
}

QString SchemaScripts::changeCountersPg()
{
    return script(QStringLiteral("changecounterspg"), {QStringLiteral("changecounterspg")});
}

// Cached under "indexespg", the name of its part.
QString SchemaScripts::serverIndexes()
{
    return script(QStringLiteral("indexespg"), {QStringLiteral("indexespg")});
}

QString SchemaScripts::soldSummary()
{
    return script(QStringLiteral("soldsummary"), {QStringLiteral("soldsummary")});
}

QString SchemaScripts::customerProducts()
{
    return script(QStringLiteral("customerproducts"), {QStringLiteral("customerproducts")});
}

QString SchemaScripts::soldSummaryPg()
{
    return script(QStringLiteral("soldsummarypg"), {QStringLiteral("soldsummarypg")});
}

QString SchemaScripts::customerProductsPg()
{
    return script(QStringLiteral("customerproductspg"), {QStringLiteral("customerproductspg")});
}

QString SchemaScripts::ProdExpstruct()
{
    return script(QStringLiteral("ProdExpstruct"), {QStringLiteral("ProdExpstruct")});
}

QString SchemaScripts::CampExpstruct()
{
    return script(QStringLiteral("CampExpstruct"), {QStringLiteral("CampExpstruct")});
}
