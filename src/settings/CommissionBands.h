#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The commission rate table as the settings edit it: the sales bands of the
// standard catalogue ("KC"), each with its low and high bound and rate, and
// the single rates of the Well Being ("WB") and Clearance ("CL") brochures.
// Cells hold the texts shown and typed; they are read with the locale's
// separators and reach SQL as plain decimals.
namespace CommissionBands {

// The high bound of the top band: the table is open upwards.
inline constexpr double kOpenTop = 999999.0;
inline constexpr double kDefaultWellBeing = 15.0;
inline constexpr double kDefaultClearance = 20.0;

struct Band
{
    QString from;
    QString to;
    QString rate;
    bool isEmpty() const { return from.trimmed().isEmpty() && to.trimmed().isEmpty() && rate.trimmed().isEmpty(); }
};

struct Table
{
    QList<Band> bands;
    QString wellBeing;
    QString clearance;
};

// A bound as the list shows it ("-,###.00").
QString FormatBound(double value);
// A rate as stored, with the locale's decimal separator.
QString FormatRate(double value);

// The four bands of a new data file.
QList<Band> DefaultBands();

// The high bound just below the next band's low bound.
double HighBelow(double nextLow);

// The statements that replace the stored table with this one, to be run in
// one transaction. Rows with every cell empty are left out; an empty low
// bound or rate is 0, an empty high bound is the next band's low bound less
// 0.01, or the open top for the last band. False, with the cell's name in
// badCell, when a cell holds something that is not a number.
bool SaveStatements(const Table& table, QStringList* statements, QString* badCell);

// The queries of the stored table.
QString KCQuery();
QString RateQuery(const QString& brochure);

} // namespace CommissionBands
