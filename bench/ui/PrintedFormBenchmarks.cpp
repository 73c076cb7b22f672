// The printed forms on the large data file: the invoice-printing list with and
// without the earlier undelivered items, the earlier-items query per invoice,
// and 200 invoices or 200 order forms printed to PDF through the real print
// path. The 200 invoices are also measured step by step (reading, laying
// out, drawing into a PDF) beside the PDF engine's floor: the same strings
// and shapes painted straight into a PDF writer with nothing else.
#include "AppBench.h"
#include "BenchEnvironment.h"
#include "BenchSupport.h"

#include "app/App.h"
#include "customers/wCustomerOrderForms.h"
#include "data/ZRDataSource.h"
#include "data/kovoAccPrefs.h"
#include "invoices/InvoiceCopy.h"
#include "invoices/InvoiceCopyDrawing.h"
#include "invoices/InvoicePrintingQueries.h"
#include "invoices/wInvoicePrinting.h"
#include "platform/Environment.h"
#include "reports/ReportPageSetup.h"
#include "reports/ShapeGroup.h"
#include "reports/StyledTextMetrics.h"

#include <QCheckBox>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTransform>
#include <benchmark/benchmark.h>

namespace {

// Opens the shared copy of the large data file and stores the page setup of a newly constructed
// ReportPageSetup as the report page setup preference, so every form below lays out on that setup
// whatever the copy held; it returns null when the copy does not open, and each caller then
// returns before timing anything.
std::unique_ptr<App> formsApp(benchmark::State& state)
{
    // Static, so the file is copied once per run and every benchmark in this file reopens that
    // same copy.
    static const QString copy = KovoBench::copyOfDataFile(QStringLiteral("forms.kdf"));
    std::unique_ptr<App> app = KovoBench::openCopy(state, copy);
    if (app) {
        ReportPageSetup setup;
        App::Prefs().SetPref(QString::fromLatin1(kovoAccPrefs::kReportPageSetup), setup.SetupString());
    }
    return app;
}

// Ticks the first count rows only.
void tickFirst(wFormPrinting& window, int count)
{
    // Visits every row, not just the first count: with 350 rows and count 200, rows 0 to 199 are
    // ticked and 200 to 349 cleared; with fewer rows than count, all are ticked.
    for (int row = 0; row < window.RowCount(); ++row)
        window.SetRowTicked(row, row < count);
    window.ShowCount();
}

void BM_InvoicePrintingListQuery(benchmark::State& state)
{
    const std::unique_ptr<App> app = formsApp(state);
    if (!app)
        return;
    // Argument 0 lists without the earlier undelivered items and 1 with them, the same choice the
    // window's checkbox makes.
    const bool previous = state.range(0) != 0;
    // The statement is built once, outside the loop, so only the select and its record count are
    // timed.
    const QString sql = InvoicePrintingQueries::UnprintedInvoices(0.5, previous);
    int rows = 0;
    for (auto _ : state)
        rows = App::DataSource()->SQLSelect(sql).recordCount();
    state.counters["rows"] = rows;
}
BENCHMARK(BM_InvoicePrintingListQuery)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole list as the Reports menu opens it.
void BM_InvoicePrintingList(benchmark::State& state)
{
    const std::unique_ptr<App> app = formsApp(state);
    if (!app)
        return;
    KovoBench::PdfEnvironment environment;
    wInvoicePrinting window(*App::DataSource());
    // The checkbox is set before any UpdateList, so every timed fill uses the state chosen by the
    // argument.
    window.findChild<QCheckBox*>(QStringLiteral("cbIncludePrevious"))->setChecked(state.range(0) != 0);
    for (auto _ : state)
        window.UpdateList();
    state.counters["rows"] = window.RowCount();
}
BENCHMARK(BM_InvoicePrintingList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_HasPreviousUndeliveredItems(benchmark::State& state)
{
    const std::unique_ptr<App> app = formsApp(state);
    if (!app)
        return;
    QVector<qint64> ids;
    RecordSet rs = App::DataSource()->SQLSelect(
        QStringLiteral("select id from invoices order by campaign desc limit 200"));
    // Collects at most 200 ids, from the newest campaigns down, and stops early on a failed select
    // or the end of the rows.
    for (; rs && !rs.atEnd(); rs.moveNext())
        ids.append(rs.integer(0));
    if (ids.isEmpty()) {
        state.SkipWithError("No invoices.");
        return;
    }
    KovoBench::PdfEnvironment environment;
    wInvoicePrinting window(*App::DataSource());
    int i = 0;
    // The index cycles through the ids with a modulo: with 200 ids, the 205th iteration asks about
    // ids[5].
    for (auto _ : state)
        benchmark::DoNotOptimize(window.HasPreviousUndeliveredItems(ids[i++ % ids.size()]).recordCount());
}
BENCHMARK(BM_HasPreviousUndeliveredItems)->Unit(benchmark::kMicrosecond);

void BM_Print200Invoices(benchmark::State& state)
{
    const std::unique_ptr<App> app = formsApp(state);
    if (!app)
        return;
    KovoBench::PdfEnvironment environment;
    wInvoicePrinting window(*App::DataSource());
    // Set before UpdateList so the ticked rows come from the list the argument chooses.
    window.findChild<QCheckBox*>(QStringLiteral("cbIncludePrevious"))->setChecked(state.range(0) != 0);
    window.UpdateList();
    tickFirst(window, 200);
    for (auto _ : state)
        window.PrintReport();
    // The counter holds the window's page count after the single print, not the number of ticked
    // rows.
    state.counters["invoices"] = window.m_PrintedPages;
}
// One iteration per argument, because each iteration prints the full 200 forms to PDF.
BENCHMARK(BM_Print200Invoices)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Print200OrderForms(benchmark::State& state)
{
    const std::unique_ptr<App> app = formsApp(state);
    if (!app)
        return;
    KovoBench::PdfEnvironment environment;
    wCustomerOrderForms window(*App::DataSource());
    window.UpdateList();
    tickFirst(window, 200);
    for (auto _ : state)
        window.PrintReport();
    state.counters["forms"] = window.m_PrintedPages;
}
BENCHMARK(BM_Print200OrderForms)->Unit(benchmark::kMillisecond)->Iterations(1);

// The copies of the invoices, as the printing window reads them.
QVector<InvoiceCopy> readCopies(ZRDataSource& data, const QVector<qint64>& ids)
{
    // The options are read once and shared by every copy; an invoice whose Read fails is dropped,
    // so the result can hold fewer copies than ids.
    const InvoiceCopyOptions options = InvoiceCopyOptions::FromOptions(data, false);
    QVector<InvoiceCopy> copies;
    for (qint64 id : ids) {
        InvoiceCopy copy;
        if (InvoiceCopy::Read(data, id, options, copy))
            copies.append(copy);
    }
    return copies;
}

// The 200 invoices BM_Print200Invoices prints: the first of the window's list.
QVector<qint64> listedInvoices()
{
    QVector<qint64> ids;
    // Walks the window's list query and stops at 200 ids, or fewer when the list is shorter.
    for (RecordSet rs = App::DataSource()->SQLSelect(InvoicePrintingQueries::UnprintedInvoices(0, false));
         rs && !rs.atEnd() && ids.size() < 200; rs.moveNext())
        ids.append(rs.integer(QStringLiteral("id")));
    return ids;
}

std::unique_ptr<QPdfWriter> pdfWriter()
{
    auto writer = std::make_unique<QPdfWriter>(QDir(KovoBench::workFolder()).filePath(QStringLiteral("steps.pdf")));
    // A4 at 1200 dots per inch; BM_Invoice200PdfFloor derives its scale from this size.
    writer->setResolution(1200);
    writer->setPageSize(QPageSize(QPageSize::A4));
    return writer;
}

void BM_Invoice200Read(benchmark::State& state)
{
    const std::unique_ptr<App> app = formsApp(state);
    if (!app)
        return;
    const QVector<qint64> ids = listedInvoices();
    int copies = 0;
    for (auto _ : state)
        copies = int(readCopies(*App::DataSource(), ids).size());
    state.counters["invoices"] = copies;
}
BENCHMARK(BM_Invoice200Read)->Unit(benchmark::kMillisecond);

void BM_Invoice200Layout(benchmark::State& state)
{
    const std::unique_ptr<App> app = formsApp(state);
    if (!app)
        return;
    // Reading happens before the loop, so only laying out each sheet is timed; the object count
    // keeps the layout from being optimised away.
    const QVector<InvoiceCopy> copies = readCopies(*App::DataSource(), listedInvoices());
    for (auto _ : state)
        for (const InvoiceCopy& copy : copies)
            for (const InvoiceSheets::Sheet& sheet : copy.sheets)
                benchmark::DoNotOptimize(InvoiceCopyDrawing::Sheet(copy, sheet).Objects.Count());
}
BENCHMARK(BM_Invoice200Layout)->Unit(benchmark::kMillisecond);

// Read, laid out and drawn into a PDF file, without the window.
void BM_Invoice200Pdf(benchmark::State& state)
{
    const std::unique_ptr<App> app = formsApp(state);
    if (!app)
        return;
    const QVector<InvoiceCopy> copies = readCopies(*App::DataSource(), listedInvoices());
    for (auto _ : state) {
        // A new writer each iteration, so each pass writes a whole PDF file from its first page.
        const std::unique_ptr<QPdfWriter> writer = pdfWriter();
        if (!InvoiceCopyDrawing::Print(*writer, copies))
            state.SkipWithError("Not printed.");
    }
}
BENCHMARK(BM_Invoice200Pdf)->Unit(benchmark::kMillisecond);

// What one sheet paints, flattened to page coordinates: the floor draws
// these with nothing in between.
struct FlatShape
{
    QTransform transform;
    // Null for text items; the floor tests this pointer to choose between painting a shape and
    // drawing a string.
    const Shape2D* shape = nullptr; // painted as it is when not text
    QString text;
    QFont font;
    QColor colour;
    // The left end of the string's baseline, already moved left by half its measured width.
    QPointF baseline;
};

void flatten(const ShapeGroup& group, const QTransform& outer, std::vector<FlatShape>& out)
{
    // Copied, so the translation and scale apply to this group's children and never reach its
    // siblings.
    QTransform t = outer;
    t.translate(group.X, group.Y);
    // Translate then scale: a child at x 5 in a group at X 10 with Scale 2 lands at 10 + 2 × 5 =
    // 20 in the outer coordinates.
    t.scale(group.Scale, group.Scale);
    for (int i = 0; i < group.Count(); ++i) {
        const Shape2D* shape = group.Item(i);
        if (const auto* inner = dynamic_cast<const ShapeGroup*>(shape)) {
            flatten(*inner, t, out);
        } else if (const auto* text = dynamic_cast<const TextShape*>(shape)) {
            const MeasuredStyle& style =
                MeasuredStyle::Of(text->TextFont, text->TextSize, text->Bold, text->Italic, text->Underline);
            // Text is centred on its X: with X 100 and a measured width of 40, the string starts
            // at 80.
            out.push_back({t, nullptr, text->Text, style.Font(), text->FillColor,
                           QPointF(text->X - style.Width(text->Text) / 2, text->Y)});
        } else {
            out.push_back({t, shape, {}, {}, {}, {}});
        }
    }
}

void BM_Invoice200PdfFloor(benchmark::State& state)
{
    const std::unique_ptr<App> app = formsApp(state);
    if (!app)
        return;
    const QVector<InvoiceCopy> copies = readCopies(*App::DataSource(), listedInvoices());
    std::unique_ptr<QPdfWriter> sizing = pdfWriter();
    QPainter measure(sizing.get());
    // The smaller ratio fits the page both across and down: ratios of 9 and 10 give a scale of 9.
    const double scale = std::min(double(sizing->width()) / InvoiceCopyDrawing::kPageWidth,
                                  double(sizing->height()) / InvoiceCopyDrawing::kPageHeight);
    measure.end();
    // The pictures stay alive: the flattened shapes point into them.
    std::vector<VectorPicture> pictures;
    // One list of flattened shapes per sheet, in the same order as pictures.
    std::vector<std::vector<FlatShape>> pages;
    for (const InvoiceCopy& copy : copies)
        for (const InvoiceSheets::Sheet& sheet : copy.sheets)
            pictures.push_back(InvoiceCopyDrawing::Sheet(copy, sheet));
    // A second loop because the first one's push_back can move the pictures; only after it ends
    // are their addresses stable enough for the shape pointers.
    for (VectorPicture& picture : pictures) {
        // Setting the root group's scale lets flatten fold the page scale into every item's
        // transform.
        picture.Objects.Scale = scale;
        pages.emplace_back();
        flatten(picture.Objects, QTransform(), pages.back());
    }
    int strings = 0;
    for (auto _ : state) {
        const std::unique_ptr<QPdfWriter> writer = pdfWriter();
        QPainter painter(writer.get());
        // Reset on each pass so the counter reports the strings of one PDF, not a total over
        // iterations.
        strings = 0;
        for (size_t p = 0; p < pages.size(); ++p) {
            // The writer opens with its first page, so a new page is started before each later
            // sheet only.
            if (p > 0)
                writer->newPage();
            for (const FlatShape& item : pages[p]) {
                // Replaces the world transform for each item rather than combining it, since every
                // flattened transform is already complete from the page origin.
                painter.setWorldTransform(item.transform);
                if (item.shape) {
                    item.shape->Paint(painter);
                } else {
                    painter.setFont(item.font);
                    painter.setPen(item.colour);
                    painter.drawText(item.baseline, item.text);
                    ++strings;
                }
            }
        }
        painter.end();
    }
    // One page per sheet, so this can exceed the number of invoices when some have more than one
    // sheet.
    state.counters["pages"] = int(pages.size());
    state.counters["strings"] = strings;
}
BENCHMARK(BM_Invoice200PdfFloor)->Unit(benchmark::kMillisecond);

} // namespace
