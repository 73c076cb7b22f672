/*
 * Runs a health check on a data file in three stages and collects one Finding per check. The
 * engine's integrity check comes first. Then each rule query from rules() runs, and then, when
 * CustomerProducts::Supported holds for the file, each summary from summaries() is checked. A
 * failed integrity check ends the run after its own finding, so the later stages never read a
 * damaged file. Every rule query returns only the keys at fault, and a query that cannot run
 * counts as one fault carrying the engine's error. IsSound and Text only read the findings that
 * Run collected.
 */
#include "cli/DataFileCheck.h"

#include "data/CustomerProducts.h"
#include "data/SoldSummary.h"
#include "data/ZRDataSource.h"
#include "invoices/InvoiceAmount.h"

#include <functional>
#include <limits>

namespace {

// At most this many keys are listed under a finding, while the fault count still covers them all:
// a rule with 25 bad ids reports "25 found" and shows the first 10.
constexpr int kIdsShown = 10;

// A rule is a query listing the ids that break it.
struct Rule
{
    QString name;
    QString faultsSql;
};

// An item's personal or stock flag: unset reads as "false".
QString flag(const QString& column)
{
    // nullif turns an empty string into null and ifnull turns null into 'false', so an empty, an
    // unset and an explicit 'false' column all compare equal; flag("i.stockorder") gives
    // ifnull(nullif(i.stockorder,''),'false').
    return QStringLiteral("ifnull(nullif(%1,''),'false')").arg(column);
}

QVector<Rule> rules()
{
    // The ServiceCharge option as a number, 0 when its row is missing; data+0 makes the stored
    // text numeric before InvoiceAmount::ListedSql uses it.
    const QString charge = QStringLiteral("ifnull((select data+0 from options where opt='ServiceCharge'),0)");
    // Each query selects just the keys breaking its rule, ordered so the first ten shown are
    // stable from run to run. The paid rule looks only at invoices with at least one item and no
    // item whose paid is null, and flags those whose payments fall below the listed amount once
    // rounded to cents, so an invoice without items is never flagged. The schema rule yields the
    // single row 'schemav' when that option is absent.
    return {
        {QStringLiteral("Every invoice item belongs to an invoice"),
         QStringLiteral("select id from invoiceitems where invid not in (select id from invoices) order by id")},
        {QStringLiteral("Every payment belongs to an invoice"),
         QStringLiteral("select id from payments where invid not in (select id from invoices) order by id")},
        {QStringLiteral("Invoices marked paid are covered by their payments"),
         QStringLiteral("select i.id from invoices i where exists (select 1 from invoiceitems where invid=i.id)"
                        " and not exists (select 1 from invoiceitems where invid=i.id and paid is null)"
                        " and round(%1-%2,2) < 0 order by i.id")
             .arg(InvoiceAmount::PaidSql(), InvoiceAmount::ListedSql(charge))},
        {QStringLiteral("Items are marked delivered only after they were ordered"),
         QStringLiteral("select id from invoiceitems where delivered is not null and ordered is not null"
                        " and date(delivered) < date(ordered) order by id")},
        {QStringLiteral("Invoice items carry their invoice's personal and stock flags"),
         QStringLiteral("select distinct i.id from invoices i join invoiceitems it on it.invid=i.id"
                        " where %1<>%2 or %3<>%4 order by i.id")
             .arg(flag(QStringLiteral("i.personalorder")), flag(QStringLiteral("it.personalorder")),
                  flag(QStringLiteral("i.stockorder")), flag(QStringLiteral("it.stockorder")))},
        {QStringLiteral("The schema version is recorded in the options"),
         QStringLiteral("select 'schemav' where not exists (select 1 from options where opt='schemav')")},
        {QStringLiteral("No setting is stored twice in the options"),
         QStringLiteral("select opt from options group by opt having count(*) > 1 order by opt")},
    };
}

// A summary table against the lines it sums: the keys at fault (customers,
// codes). A file without the table has nothing to disagree with. Opening a
// file compares only a sample of a table, so one at fault is removed: the
// windows then group the lines themselves until the next opening builds it.
struct Summary
{
    QString name;
    std::function<bool(ZRDataSource&)> present;
    std::function<QList<qint64>(ZRDataSource&, int)> disagreeing;
    // Run executes these in one transaction, and only when the table disagrees and removal is
    // allowed.
    QStringList removeStatements;
};

QVector<Summary> summaries()
{
    // Each entry pairs the text shown in the report with that table's own presence test,
    // comparison and removal statements.
    return {
        {QStringLiteral("The customers' products summary agrees with the invoice lines (customers at fault; "
                        "a summary at fault is removed, and built anew when the program next opens the file)"),
         CustomerProducts::Present, CustomerProducts::Disagreeing, CustomerProducts::RemoveStatements()},
        {QStringLiteral("The quantities sold summary agrees with the invoice lines (product codes at fault; "
                        "a summary at fault is removed, and built anew when the program next opens the file)"),
         SoldSummary::Present, SoldSummary::Disagreeing, SoldSummary::RemoveStatements()},
    };
}

} // namespace

// Sound only when there is at least one finding and none has a fault; Run always adds the
// integrity finding, so its result is never empty.
bool DataFileCheck::IsSound() const
{
    for (const Finding& finding : findings)
        if (finding.faults > 0)
            return false;
    return !findings.isEmpty();
}

QString DataFileCheck::Text() const
{
    QString text;
    // One line per finding: "ok" and the rule, or "FAULT", the rule and its count, followed by
    // each stored detail indented under the rule text.
    for (const Finding& finding : findings) {
        if (finding.faults == 0) {
            text += QStringLiteral("ok      %1\n").arg(finding.rule);
            continue;
        }
        text += QStringLiteral("FAULT   %1: %2 found\n").arg(finding.rule).arg(finding.faults);
        for (const QString& detail : finding.details)
            text += QStringLiteral("        %1\n").arg(detail);
    }
    return text;
}

DataFileCheck DataFileCheck::Run(ZRDataSource& data, bool mayRemove)
{
    DataFileCheck check;
    Finding integrity{QStringLiteral("The engine finds the file whole (integrity check)"), 0, {}};
    RecordSet engine = data.SQLSelect(QStringLiteral("pragma integrity_check"));
    // A query that cannot run at all counts as one fault with the engine's message, and the loop
    // below then does nothing because the record set is false.
    if (!engine) {
        integrity.faults = 1;
        integrity.details << data.ErrorMessage();
    }
    for (; engine && !engine.atEnd(); engine.moveNext()) {
        if (engine.text(0) != QLatin1String("ok")) {
            ++integrity.faults;
            integrity.details << engine.text(0);
        }
    }
    check.findings << integrity;
    // The rules need whole tables; on a damaged file their answers mean nothing.
    if (integrity.faults > 0)
        return check;

    for (const Rule& rule : rules()) {
        Finding finding{rule.name, 0, {}};
        RecordSet faults = data.SQLSelect(rule.faultsSql);
        if (!faults) {
            finding.faults = 1;
            finding.details << data.ErrorMessage();
        }
        for (; faults && !faults.atEnd(); faults.moveNext()) {
            // The post-increment counts every row but stores only rows 0 to 9; from row 10 on,
            // rows are only counted.
            if (finding.faults++ < kIdsShown)
                finding.details << faults.text(0);
        }
        check.findings << finding;
    }
    // Both summaries are checked only where CustomerProducts::Supported holds; otherwise no
    // summary finding is added at all.
    if (CustomerProducts::Supported(data)) {
        for (const Summary& summary : summaries()) {
            Finding finding{summary.name, 0, {}};
            // A file without the table keeps zero faults, so its finding prints as "ok".
            if (summary.present(data)) {
                // All disagreeing keys are asked for, so the fault count is complete, and only the
                // first kIdsShown become details.
                const QList<qint64> keys = summary.disagreeing(data, std::numeric_limits<int>::max());
                finding.faults = keys.size();
                for (qint64 key : keys.mid(0, kIdsShown))
                    finding.details << QString::number(key);
                // With faults and no permission to remove, the table stays and the detail says
                // why. With permission, the removal runs in one transaction and adds a detail only
                // when it fails. The fault count stays in both cases, so IsSound is false even
                // after a successful removal.
                if (!keys.isEmpty() && !mayRemove)
                    finding.details << QStringLiteral("not removed while the program has the file open: "
                                                      "close it and run check again");
                else if (!keys.isEmpty() && !data.ExecuteInTransaction(summary.removeStatements))
                    finding.details << data.ErrorMessage();
            }
            check.findings << finding;
        }
    }
    return check;
}
