/*
 * Reads and writes the commission rate table. Band cells are formatted for display with
 * FormatBound and FormatRate, and DefaultBands seeds a new file. SaveStatements reads every cell
 * before it builds any SQL, so a cell that is not a number stops it with nothing produced. It then
 * turns the table into delete-then-insert statements per brochure, and KCQuery and RateQuery read
 * the stored rows back.
 */
#include "settings/CommissionBands.h"

#include "data/MoneyInput.h"
#include "data/NumberFormat.h"
#include "invoices/kovoAccCommonSQL.h"

#include <QLocale>
#include <cmath>

namespace CommissionBands {

namespace {

// The cell's amount; empty is `empty`, false when not a number or below 0
// (bounds and rates are never negative).
bool readCell(const QString& text, double empty, double* value)
{
    // A blank or all-space cell takes the default and counts as valid. Every caller here passes 0,
    // so a blank From, To or Rate% reads as 0.
    if (text.trimmed().isEmpty()) {
        *value = empty;
        return true;
    }
    // Text that parses but is negative is refused just like text that does not parse.
    return MoneyInput::Parse(text, value) && *value >= 0;
}

// The amounts go through SqlDecimal, so the statement holds plain decimals whatever the locale's
// decimal separator.
QString insertStatement(const QString& brochure, double low, double high, double rate)
{
    using kovoAccCommonSQL::SqlDecimal;
    return QStringLiteral("insert into commissions (brochure,low,high,rate) values ('%1',%2,%3,%4)")
        .arg(brochure, SqlDecimal(low), SqlDecimal(high), SqlDecimal(rate));
}

} // namespace

QString FormatBound(double value)
{
    return NumberFormat::Money(value);
}

QString FormatRate(double value)
{
    // Group separators are left out, so 1500 shows as "1500". The shortest form gives 15 as "15"
    // and 12.5 as "12.5".
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', QLocale::FloatingPointShortest);
}

QList<Band> DefaultBands()
{
    // Each band's high bound is the next band's low less a cent, as HighBelow(75) = 74.99 shows.
    // The top band ends at kOpenTop.
    return {{FormatBound(0), FormatBound(74.99), FormatRate(0)},
            {FormatBound(75), FormatBound(179.99), FormatRate(15)},
            {FormatBound(180), FormatBound(679.99), FormatRate(25)},
            {FormatBound(680), FormatBound(kOpenTop), FormatRate(35)}};
}

double HighBelow(double nextLow)
{
    // In whole cents, so 80.00 gives 79.99 and not 79.98999...
    return std::round(nextLow * 100.0 - 1.0) / 100.0;
}

// The bad cell is reported in the order it is read: bands row by row, then Well Being, then
// Clearance. *statements is written only on success.
bool SaveStatements(const Table& table, QStringList* statements, QString* badCell)
{
    struct Parsed
    {
        double low = 0;
        double high = 0;
        bool openHigh = false;
        double rate = 0;
    };
    QList<Parsed> rows;
    for (const Band& band : table.bands) {
        if (band.isEmpty())
            continue;
        Parsed row;
        if (!readCell(band.from, 0, &row.low)) {
            *badCell = QStringLiteral("From");
            return false;
        }
        // Blankness is noted from the text before reading, because readCell turns a blank into 0
        // and that could not be told from a typed 0.
        row.openHigh = band.to.trimmed().isEmpty();
        if (!readCell(band.to, 0, &row.high)) {
            *badCell = QStringLiteral("To");
            return false;
        }
        if (!readCell(band.rate, 0, &row.rate)) {
            *badCell = QStringLiteral("Rate%");
            return false;
        }
        rows << row;
    }
    double wellBeing = 0;
    if (!readCell(table.wellBeing, 0, &wellBeing)) {
        *badCell = QStringLiteral("Well Being");
        return false;
    }
    double clearance = 0;
    if (!readCell(table.clearance, 0, &clearance)) {
        *badCell = QStringLiteral("Clearance");
        return false;
    }

    // The whole KC set is deleted and inserted again in the order typed, with no sort. KCQuery
    // orders the rows by low when they are read back.
    QStringList sql{QStringLiteral("delete from commissions where brochure='KC'")};
    for (qsizetype i = 0; i < rows.size(); ++i) {
        Parsed& row = rows[i];
        // Example: lows 0 and 75 with the first To blank give high = HighBelow(75) = 74.99. A
        // blank To on the last row becomes 999999.
        if (row.openHigh)
            row.high = i + 1 < rows.size() ? HighBelow(rows.at(i + 1).low) : kOpenTop;
        sql << insertStatement(QStringLiteral("KC"), row.low, row.high, row.rate);
    }
    // Well Being and Clearance are single rows with low and high of 0, so only their rate carries
    // meaning.
    sql << QStringLiteral("delete from commissions where brochure='WB'")
        << insertStatement(QStringLiteral("WB"), 0, 0, wellBeing)
        << QStringLiteral("delete from commissions where brochure='CL'")
        << insertStatement(QStringLiteral("CL"), 0, 0, clearance);
    *statements = sql;
    return true;
}

QString KCQuery()
{
    return QStringLiteral("select low,high,rate from commissions where brochure ='KC' order by low");
}

QString RateQuery(const QString& brochure)
{
    return QStringLiteral("select low,high,rate from commissions where brochure ='%1'").arg(brochure);
}

} // namespace CommissionBands
