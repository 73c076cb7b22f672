// Benchmarks of the report grid: filling, sorting and printing a list of
// 20,000 rows, the size of a long customer or product history list. They
// measure; they do not judge. The benchmark program's main provides the
// offscreen application.

#include "platform/StyleGrid.h"
#include "reports/CStyleGridSort.h"
#include "reports/ReportPageSetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 20000;

// A delivery-list-like grid: name, street number, street, phone, amount.
void fillGrid(CStyleGridSort& grid, int rows)
{
    grid.SetLockDrawing(true);
    grid.RemoveAllRows();
    grid.SetColumnCount(5);
    const QStringList headers{"Name", "#", "Address", "Phone", "Amount"};
    const int widths[] = {120, 40, 180, 90, 80};
    for (int c = 1; c <= 5; ++c) {
        grid.SetCellText(0, c, headers[c - 1]);
        grid.SetColumnWidth(c, widths[c - 1]);
    }
    grid.SetColumnAlignment(5, StyleGridKind::kAlignRight);
    StyleGridBorders bottom = StyleGridBorders::bottomOnly();
    for (int r = 0; r < rows; ++r) {
        const int row = grid.AddRow(
            {QStringLiteral("Customer %1").arg((r * 7919) % rows, 5, 10, QLatin1Char('0')),
             QStringLiteral("%1/%2").arg(r % 9 + 1).arg((r * 31) % 200 + 1),
             QStringLiteral("Banksia Road"), QStringLiteral("0400 %1").arg(r, 6, 10, QLatin1Char('0')),
             QLocale(QLocale::English).toString(((r * 104729) % 500000) / 100.0, 'f', 2)});
        grid.SetItemData(row, r % 2 == 0 ? 2 : 0);
        if (r % 2 == 1) {
            grid.SetCellSpan(row, 2, 4);
            grid.SetCellBorders(row, 1, bottom);
        }
    }
    grid.SetLockDrawing(false);
}

// A grid on screen, as in a report window, is also painted after every
// change; a hidden one only computes.
enum class View { Shown, Hidden };

void place(CStyleGridSort& grid, View view)
{
    if (view == View::Shown) {
        grid.resize(800, 600);
        grid.show();
    }
}

using SortCommand = void (*)(CStyleGridSort&);

} // namespace

// Filling 20,000 rows with the drawing locked, as the report windows do,
// including publishing them to the (shown) view.
static void BM_ReportGridFill20000(benchmark::State& state)
{
    CStyleGridSort grid;
    place(grid, View::Shown);
    for (auto _ : state) {
        fillGrid(grid, kRows);
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Sorting the 20,000 rows by one column, each round the other way round as
// repeated header clicks do.
static void BM_ReportGridSort(benchmark::State& state, SortCommand sort, View view)
{
    CStyleGridSort grid;
    place(grid, view);
    fillGrid(grid, kRows);
    bool backwards = false;
    for (auto _ : state) {
        grid.SetSortBackwards(backwards);
        sort(grid);
        if (view == View::Shown)
            QCoreApplication::processEvents();
        backwards = !backwards;
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Printing 20,000 rows to PDF on A4 at 72 dpi (several hundred pages).
static void BM_ReportGridPrintPdf20000(benchmark::State& state)
{
    CStyleGridSort grid;
    fillGrid(grid, kRows);
    QTemporaryDir dir;
    ReportPageSetup setup;
    setup.SetMaxResolution(72);
    int pages = 0;
    for (auto _ : state) {
        std::unique_ptr<QPrinter> printer = setup.MakeJobPrinter();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(dir.filePath(QStringLiteral("grid.pdf")));
        QPainter painter(printer.get());
        pages = 1;
        QPrinter* job = printer.get();
        grid.PrintOn(&painter, 0, 0, [job, &pages] {
            job->newPage();
            ++pages;
        }, job->resolution());
        painter.end();
    }
    state.counters["pages"] = pages;
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_ReportGridFill20000)->Unit(benchmark::kMillisecond);
// A header click on the amount column, sorting 20,000 money amounts.
BENCHMARK_CAPTURE(BM_ReportGridSort, Money20000, [](CStyleGridSort& grid) { grid.MoneySort(5); }, View::Shown)
    ->Unit(benchmark::kMillisecond);
// Sorting 20,000 names as text.
BENCHMARK_CAPTURE(BM_ReportGridSort, Text20000, [](CStyleGridSort& grid) { grid.Sort(1); }, View::Shown)
    ->Unit(benchmark::kMillisecond);
// Sorting 20,000 street numbers by the address rules.
BENCHMARK_CAPTURE(BM_ReportGridSort, Address20000, [](CStyleGridSort& grid) { grid.SortAddress(2); }, View::Hidden)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportGridPrintPdf20000)->Unit(benchmark::kMillisecond)->Iterations(1);
