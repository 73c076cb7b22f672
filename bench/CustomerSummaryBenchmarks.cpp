// The customer window's Summary tab statements in the engine alone (the
// customer's details, last sale, and total and outstanding sales), for the
// customer with the most invoices and a typical one: the floor of the tab's
// fill, which kovo-bench-ui measures.
#include "BenchSupport.h"

#include "customers/CustomerQueries.h"
#include "data/ZRDataSource.h"
#include "data/kovoOptions.h"
#include "invoices/kovoAccCommonSQL.h"

#include <benchmark/benchmark.h>

namespace {

void BM_CustomerSummaryStatements(benchmark::State& state)
{
    static const QString copy = KovoBench::copyOfDataFile(QStringLiteral("customer-summary.kdf"));
    const std::unique_ptr<ZRDataSource> data = KovoBench::openDataCopy(state, copy);
    if (!data)
        return;
    const qint64 customer = KovoBench::customerWithInvoices(*data, state.range(0) == 1);
    const QString charge = kovoAccCommonSQL::SqlDecimal(kovoOptions::ServiceCharge(*data));
    const QStringList statements = {CustomerQueries::CustomerDetails(customer), CustomerQueries::LastSale(customer),
                                    CustomerQueries::SalesFigures(customer, charge)};
    for (auto _ : state) {
        for (const QString& sql : statements) {
            RecordSet rs = data->SQLSelect(sql);
            if (!rs || rs.atEnd())
                state.SkipWithError("A summary statement returned nothing.");
        }
    }
    state.counters["customer"] = static_cast<double>(customer);
}
BENCHMARK(BM_CustomerSummaryStatements)->Arg(0)->Arg(1)->ArgName("most")->Unit(benchmark::kMillisecond);

} // namespace
