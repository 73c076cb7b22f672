#include "postcodes/Postcodes.h"

#include "data/SqlBatchInsert.h"
#include "data/ZRDataSource.h"
#include "postcodes/ELFCSVParser.h"

#include <QFileInfo>
#include <QMutexLocker>

namespace Postcodes {

namespace {

// The postal service's abbreviations in locality names, kept in capitals:
// delivery, mail and business centres, post offices, bases, universities.
bool isPostalAbbreviation(const QString& word)
{
    static const QStringList abbreviations{
        QStringLiteral("ANU"), QStringLiteral("BC"),   QStringLiteral("CPO"),  QStringLiteral("DC"),
        QStringLiteral("GPO"), QStringLiteral("HMAS"), QStringLiteral("LPO"),  QStringLiteral("MC"),
        QStringLiteral("PO"),  QStringLiteral("RAAF"), QStringLiteral("UNSW"), QStringLiteral("UWA")};
    return abbreviations.contains(word.toUpper());
}

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('\'') || c == QChar(0x2019);
}

} // namespace

QString TitleCase(const QString& text)
{
    QString result = text;
    bool startOfWord = true;
    int lettersInWord = 0; // letters since the word began
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result.at(i);
        if (c.isLetter()) {
            result[i] = startOfWord ? c.toUpper() : c.toLower();
            startOfWord = false;
            ++lettersInWord;
        } else if (c.isDigit()) {
            startOfWord = false; // "3rd", not "3Rd"
            ++lettersInWord;
        } else if (c == QLatin1Char('\'') || c == QChar(0x2019)) {
            // O'Sullivan and D'Aguilar, but Smith's and Jacob's Well.
            startOfWord = lettersInWord == 1;
            lettersInWord = 0;
        } else {
            startOfWord = true;
            lettersInWord = 0;
        }
    }
    // Whole words: "Toowoomba DC", "McGrath's Hill".
    for (qsizetype start = 0; start < result.size();) {
        if (!isWordCharacter(result.at(start))) {
            ++start;
            continue;
        }
        qsizetype end = start;
        while (end < result.size() && isWordCharacter(result.at(end)))
            ++end;
        const QString word = result.mid(start, end - start);
        if (isPostalAbbreviation(word))
            result.replace(start, word.size(), word.toUpper());
        else if (word.size() > 2 && word.startsWith(QLatin1String("Mc")) && word.at(2).isLetter())
            result[start + 2] = word.at(2).toUpper();
        start = end;
    }
    return result;
}

QString PrefixUpperBound(const QString& prefix)
{
    QList<uint> codePoints = prefix.toUcs4();
    while (!codePoints.isEmpty() && codePoints.last() >= 0x10FFFF)
        codePoints.removeLast();
    if (codePoints.isEmpty())
        return QString();
    uint next = codePoints.last() + 1;
    if (next >= 0xD800 && next <= 0xDFFF) // surrogates are not characters
        next = 0xE000;
    codePoints.last() = next;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData()),
                             codePoints.size());
}

QString SearchSQL(const QString& suburb, const QString& state)
{
    if (suburb.size() < kShortestSuburb)
        return QString();
    // A range on the lower-cased locality rather than "like 'abc%'": the
    // expression index on lower(locality) answers it directly, and a "%" or
    // "_" typed in a suburb is matched as itself, not as a wildcard.
    const QString from = suburb.toLower();
    const QString to = PrefixUpperBound(from);
    QString sql = QStringLiteral("select pcode,state,locality from postcodes")
                  + QStringLiteral(" where lower(locality)>='")
                  + ZRDataSource::EscapeString(from, true) + QLatin1Char('\'');
    if (!to.isEmpty())
        sql += QStringLiteral(" and lower(locality)<'") + ZRDataSource::EscapeString(to, true)
               + QLatin1Char('\'');
    const QString wantedState = state.trimmed().toUpper();
    if (!wantedState.isEmpty())
        sql += QStringLiteral(" and state='") + ZRDataSource::EscapeString(wantedState, true)
               + QLatin1Char('\'');
    sql += QStringLiteral(" order by locality,state,pcode");
    return sql;
}

QList<Match> Find(ZRDataSource* data, const QString& suburb, const QString& state)
{
    QList<Match> matches;
    const QString sql = SearchSQL(suburb, state);
    if (!data || sql.isEmpty())
        return matches;
    RecordSet rs = data->SQLSelect(sql);
    if (!rs)
        return matches;
    matches.reserve(rs.recordCount());
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext())
        matches.append({rs.text(0), rs.text(1), ZRDataSource::UnEscapeString(rs.text(2))});
    return matches;
}

bool Importer::WorthVacuuming(ZRDataSource* data)
{
    if (data->SourceType() == ZRDataSource::ServerSource)
        return true; // the server's vacuum also refreshes its statistics
    auto pragma = [data](const char* name) -> qint64 {
        RecordSet rs = data->SQLSelect(QStringLiteral("pragma ") + QLatin1String(name));
        return rs && !rs.atEnd() ? rs.integer(0) : 0;
    };
    // The pages the delete freed are taken again by the inserts of the same
    // transaction, so after an import of a list of about the same size
    // there is nothing to win, while a vacuum rewrites the whole data file
    // (seconds for a file of years of invoices).
    const qint64 freePages = pragma("freelist_count");
    const qint64 pages = pragma("page_count");
    return pages > 0 && freePages * 4 > pages;
}

QString Importer::ShortfallMessage(const Shortfall& shortfall)
{
    return QStringLiteral("Imported %1 of %2 lines; line %3 has %4 values where the header has %5.")
        .arg(shortfall.imported)
        .arg(shortfall.lines)
        .arg(shortfall.line)
        .arg(shortfall.values)
        .arg(shortfall.headerValues);
}

QString Importer::BadValueMessage(const BadValue& bad)
{
    const QString what =
        bad.isState
            ? QStringLiteral("Line %1 has the state \"%2\", which is not an Australian state or territory "
                             "(NSW, VIC, QLD, SA, WA, TAS, NT, ACT).")
            : QStringLiteral("Line %1 has the postcode \"%2\", which is not four digits.");
    return what.arg(bad.line).arg(bad.value)
           + QStringLiteral(" %1 of %2 lines have values that are not postcodes; the postcode list was kept.")
                 .arg(bad.count)
                 .arg(bad.lines);
}

bool Importer::IsState(const QString& state)
{
    static const QStringList states{QStringLiteral("NSW"), QStringLiteral("VIC"), QStringLiteral("QLD"),
                                    QStringLiteral("SA"),  QStringLiteral("WA"),  QStringLiteral("TAS"),
                                    QStringLiteral("NT"),  QStringLiteral("ACT")};
    return states.contains(state);
}

bool Importer::IsPostcode(const QString& pcode)
{
    if (pcode.size() != 4)
        return false;
    for (const QChar c : pcode)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

Importer::Result Importer::Import(const QString& file, const Progress& progress,
                                  const AcceptPartial& acceptPartial,
                                  const std::function<bool()>& cancelled)
{
    m_Imported = 0;
    m_Shortfall = Shortfall();
    m_BadValue = BadValue();
    if (!QFileInfo(file).isFile())
        return Result::NotFound;
    ELFCSVParser csv(file, true);
    // A line of another width ends the reading (the real file ends with such
    // a footer); with lines after it, the list read is not the whole file.
    auto endedEarly = [&csv] { return csv.StopLineWidth() != 0 && csv.NonBlankLinesAfter() > 0; };
    auto noteShortfall = [this, &csv](int imported) {
        m_Shortfall = {imported, imported + 1 + csv.NonBlankLinesAfter(), csv.LineNumber(),
                       csv.StopLineWidth(), csv.FieldCount()};
    };
    // A file that yields no postcode at all (missing, empty, only a header,
    // fewer columns than a postcode needs, a line no postcode file has) must
    // not empty the table.
    if (csv.LineTooLong() || csv.FieldCount() < kColumnsUsed)
        return Result::NoRecords;
    if (csv.Eof()) {
        if (!endedEarly())
            return Result::NoRecords;
        noteShortfall(0);
        return Result::Partial;
    }
    if (!m_Data)
        return Result::Failed;

    // The whole file is read and checked, and a list that ended early is
    // offered, before the table is touched: nothing waits for the user with
    // the data file locked for writing.
    struct Row
    {
        QString values[kColumnsUsed];
    };
    QList<Row> rows;
    for (; !csv.Eof(); csv.MoveNext()) {
        Row row;
        for (int column = 1; column <= kColumnsUsed; ++column) {
            if (const auto field = csv.IdxField(column))
                row.values[column - 1] = field->StringValue();
        }
        const bool pcodeOk = IsPostcode(row.values[0]);
        if (!pcodeOk || !IsState(row.values[2])) {
            if (m_BadValue.count++ == 0) {
                m_BadValue.line = csv.LineNumber();
                m_BadValue.isState = pcodeOk;
                m_BadValue.value = pcodeOk ? row.values[2] : row.values[0];
            }
        }
        rows.append(row);
    }
    if (csv.LineTooLong())
        return Result::NoRecords;
    if (m_BadValue.count > 0) {
        m_BadValue.lines = int(rows.size());
        return Result::BadValues;
    }
    if (endedEarly()) {
        noteShortfall(int(rows.size()));
        if (!acceptPartial || !acceptPartial(m_Shortfall))
            return Result::Partial;
    }

    // The line count is known before the first insert, so the progress runs
    // to the end for a file of any length.
    const int maximum = qMax(1, csv.RecordCountEstimate());
    if (progress)
        progress(0, maximum);

    // The statements belong together; keep the commission worker out of the
    // connection until the table is whole again.
    QMutexLocker locker(&m_Data->Mutex());
    m_Data->StartTransaction();
    m_Data->SQLExecute(QStringLiteral("delete from postcodes"));
    bool failed = m_Data->Error();
    int count = 0;
    bool stopped = false;
    if (!failed) {
        // Records go in a hundred to a statement: the same rows as one
        // insert each, a quarter faster. A failing statement fails the whole
        // import anyway.
        QString error;
        SqlBatchInsert insert(*m_Data, QStringLiteral("postcodes (Pcode,Locality,State,Comments)"),
                              error, 100);
        for (const Row& row : std::as_const(rows)) {
            if (insert.failed())
                break;
            if (cancelled && count % 256 == 0 && cancelled()) {
                stopped = true;
                break;
            }
            insert.row()
                .text(row.values[0])
                .text(TitleCase(row.values[1]))
                .text(row.values[2])
                .text(row.values[3])
                .end();
            ++count;
            if (progress)
                progress(count, maximum);
        }
        insert.flush();
        failed = insert.failed();
    }
    if (stopped && !failed) {
        m_Data->Rollback();
        return Result::Cancelled;
    }
    if (!failed) {
        m_Data->Commit();
        failed = m_Data->Error();
    }
    if (failed) {
        m_Data->Rollback();
        return Result::Failed;
    }
    if (WorthVacuuming(m_Data)) {
        m_Data->Vacuum();
        if (m_Data->Error())
            return Result::Failed;
    }
    m_Imported = count;
    return Result::Imported;
}

} // namespace Postcodes
