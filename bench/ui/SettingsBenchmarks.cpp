// The preferences window and the start wizard on the large data file:
// opening Preferences (about twenty option reads and the commission table),
// saving it unchanged and with every field changed (each option its own
// commit), and opening the wizard (the empty-file check that every open of
// a data file makes: kovo-bench).
#include "AppBench.h"
#include "BenchSupport.h"

#include "app/App.h"
#include "data/ZRDataSource.h"
#include "platform/Environment.h"
#include "settings/ccComissionRatesEntry.h"
#include "settings/ccProdcodeCampaignOptions.h"
#include "settings/ccRepDetails.h"
#include "settings/wSettings.h"
#include "settings/wStartWizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

namespace {

// Messages of a failed save are kept, not shown: a benchmark must not wait
// on a dialog.
class QuietEnvironment : public DesktopEnvironment
{
public:
    // The constructor installs this object and the destructor installs nullptr, so messages are
    // caught only while the object lives, which is the span of one save in saved().
    QuietEnvironment() { Environment::install(this); }
    ~QuietEnvironment() override { Environment::install(nullptr); }
    using DesktopEnvironment::showMessage;
    // Only this overload is replaced; the using declaration keeps the base class's other
    // showMessage overloads callable. Each text is appended to messages instead of being shown.
    void showMessage(QWidget*, const QString& text) override { messages << text; }
    QStringList messages;
};

// Runs one save under a quiet environment. On failure, the kept messages and the data source's
// last error become the skip reason, and false tells the caller to leave its loop.
bool saved(benchmark::State& state, wSettings& settings)
{
    QuietEnvironment quiet;
    if (settings.SaveSettings())
        return true;
    const QString why = quiet.messages.join(QLatin1Char(' ')) + QLatin1Char(' ')
                        + App::DataSource()->ErrorMessage();
    state.SkipWithError(qPrintable(why));
    return false;
}

void BM_OpenPreferences(benchmark::State& state)
{
    std::unique_ptr<App> app = KovoBench::openCopy(state, KovoBench::copyOfDataFile(QStringLiteral("prefs.kdf")));
    if (!app)
        return;
    // The window is built and filled inside the timed loop, so its construction is measured along
    // with the option reads.
    for (auto _ : state) {
        wSettings settings(*App::DataSource(), App::Prefs());
        settings.PopulateCurrentSettings();
        // DoNotOptimize keeps the compiler from dropping the filled window as unused.
        benchmark::DoNotOptimize(&settings);
    }
}
BENCHMARK(BM_OpenPreferences)->Unit(benchmark::kMillisecond);

void BM_SavePreferences(benchmark::State& state)
{
    std::unique_ptr<App> app = KovoBench::openCopy(state, KovoBench::copyOfDataFile(QStringLiteral("prefs-save.kdf")));
    if (!app)
        return;
    for (auto _ : state) {
        // Building and filling the window are paused here, and so is its destruction below, so
        // only SaveSettings is timed.
        state.PauseTiming();
        auto settings = std::make_unique<wSettings>(*App::DataSource(), App::Prefs());
        settings->PopulateCurrentSettings();
        state.ResumeTiming();
        // The run is already marked skipped by saved(); breaking stops later rounds from repeating
        // the failure.
        if (!saved(state, *settings))
            break;
        state.PauseTiming();
        settings.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SavePreferences)->Unit(benchmark::kMillisecond);

// Every field changed: every step writes and commits.
void BM_SavePreferencesAllChanged(benchmark::State& state)
{
    std::unique_ptr<App> app =
        KovoBench::openCopy(state, KovoBench::copyOfDataFile(QStringLiteral("prefs-change.kdf")));
    if (!app)
        return;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto settings = std::make_unique<wSettings>(*App::DataSource(), App::Prefs());
        settings->PopulateCurrentSettings();
        // The values alternate by round. Round 1 gives n "3", window index 2, auto quantity
        // unchecked and service index 1. Round 2 gives n "2", index 1, checked and index 0. So
        // every field differs from the round before, and each save has something to write.
        const QString n = QString::number(++round % 2 + 2);
        settings->mInitialWindow->setCurrentIndex(round % 2 + 1);
        settings->cbAutoQty->setChecked(round % 2 == 0);
        settings->eSpecialIDStart->setText(QStringLiteral("1") + n);
        settings->mServiceCharge->setCurrentIndex(round % 2);
        settings->ProdCodeCampaignOptions->eProdCodeLength->setText(n);
        settings->ProdCodeCampaignOptions->eMaxCampaignNumber->setText(QStringLiteral("1") + n);
        settings->eDefaultOrder->setText(n);
        settings->eInactiveCust->setText(n);
        settings->ComissionEntry->eWellBeingComm->setText(n);
        settings->eInvoiceNote->setPlainText(QStringLiteral("Note ") + n);
        // Every line edit in the rep details, found by type, gets the same value n.
        for (QLineEdit* field : settings->RepDetails->findChildren<QLineEdit*>())
            field->setText(n);
        state.ResumeTiming();
        if (!saved(state, *settings))
            break;
        state.PauseTiming();
        settings.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SavePreferencesAllChanged)->Unit(benchmark::kMillisecond);

void BM_OpenStartWizard(benchmark::State& state)
{
    std::unique_ptr<App> app = KovoBench::openCopy(state, KovoBench::copyOfDataFile(QStringLiteral("wizard.kdf")));
    if (!app)
        return;
    for (auto _ : state) {
        // Only Open runs, with its empty-file check; the wizard is not run modally, so no
        // iteration waits on the user.
        wStartWizard wizard(*App::DataSource());
        wizard.Open();
        benchmark::DoNotOptimize(&wizard);
    }
}
BENCHMARK(BM_OpenStartWizard)->Unit(benchmark::kMillisecond);

} // namespace
