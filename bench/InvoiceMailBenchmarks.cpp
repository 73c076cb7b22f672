// E-mailed invoices on the large data file: the customer's copy of one
// invoice read and written as a PDF, and the copies of 50 invoices of 50
// customers, each as its own PDF (everything but starting the mail program).
#include "BenchSupport.h"

#include "data/ZRDataSource.h"
#include "invoices/InvoiceCopy.h"
#include "invoices/InvoiceMailMessage.h"

#include <QDir>
#include <benchmark/benchmark.h>

namespace {

std::unique_ptr<ZRDataSource> mailFile(benchmark::State& state)
{
    static const QString copy = KovoBench::copyOfDataFile(QStringLiteral("mail.kdf"));
    return KovoBench::openDataCopy(state, copy);
}

QList<qint64> ids(ZRDataSource& data, const QString& sql)
{
    QList<qint64> list;
    for (RecordSet rs = data.SQLSelect(sql); rs && !rs.atEnd(); rs.moveNext())
        list.append(rs.integer(0));
    return list;
}

// Reads and writes the copies as one message would; the number of lines.
int mailCopies(ZRDataSource& data, const QList<qint64>& invoiceIds, const QString& folder)
{
    const InvoiceCopyOptions options = InvoiceCopyOptions::FromOptions(data, false);
    int lines = 0;
    for (qint64 id : invoiceIds) {
        InvoiceCopy copy;
        if (!InvoiceCopy::Read(data, id, options, copy))
            return -1;
        InvoiceMailMessage message;
        QString error;
        if (!message.WritePdfs({copy}, folder, &error))
            return -1;
        for (const InvoiceSheets::Sheet& sheet : copy.sheets)
            lines += int(sheet.rows.size());
    }
    return lines;
}

// The invoice with the most lines: the slowest single copy.
void BM_InvoiceMailOnePdf(benchmark::State& state)
{
    const std::unique_ptr<ZRDataSource> file = mailFile(state);
    if (!file)
        return;
    const QList<qint64> largest = ids(*file, QStringLiteral(
        "select invid from invoiceitems group by invid order by count(*) desc limit 1"));
    const QString folder = QDir(KovoBench::workFolder()).filePath(QStringLiteral("mail-one"));
    int lines = 0;
    for (auto _ : state) {
        lines = mailCopies(*file, largest, folder);
        state.PauseTiming();
        QDir(folder).removeRecursively();
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_InvoiceMailOnePdf)->Unit(benchmark::kMillisecond);

void BM_InvoiceMailFiftyCustomers(benchmark::State& state)
{
    const std::unique_ptr<ZRDataSource> file = mailFile(state);
    if (!file)
        return;
    const QList<qint64> invoices = ids(*file, QStringLiteral(
        "select max(id) from invoices group by custid order by custid limit 50"));
    const QString folder = QDir(KovoBench::workFolder()).filePath(QStringLiteral("mail-fifty"));
    int lines = 0;
    for (auto _ : state) {
        lines = mailCopies(*file, invoices, folder);
        state.PauseTiming();
        QDir(folder).removeRecursively();
        state.ResumeTiming();
    }
    state.counters["invoices"] = int(invoices.size());
    state.counters["lines"] = lines;
}
BENCHMARK(BM_InvoiceMailFiftyCustomers)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
