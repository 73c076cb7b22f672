#include "invoices/tCommLevel.h"

#include "data/CommonOptions.h"
#include "data/NumberFormat.h"
#include "data/ZRDataSource.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoOptions.h"
#include "invoices/kovoAccCommonSQL.h"

#include <QLabel>
#include <QScopeGuard>

tCommLevel::tCommLevel(QObject* parent) : QThread(parent)
{
    // Handled on the interface thread, where Restart lets go of a worker, so
    // a let-go worker is deleted however the end of its run and the letting
    // go interleave. A finished signal of an earlier run of a reused worker
    // may arrive while a later run goes on: that run's own signal follows.
    connect(this, &QThread::finished, this, [this] {
        if (m_Abandoned && isFinished())
            deleteLater();
    });
}

tCommLevel::~tCommLevel()
{
    Stop();
    wait();
}

bool tCommLevel::Start(ZRDataSource& data)
{
    if (isRunning())
        return false;
    // Everything that may write (a missing option is stored when read) or
    // that asks the application is done here, on the interface thread; the
    // run itself only reads.
    m_RunCampaign = m_Campaign < 1 ? kovoCommonSQL::GetCampaignIDCurrent(data) : m_Campaign;
    m_RunOrders = m_Order != 0 ? QString::number(m_Order) : QString();
    m_RunCustomers = m_Customers;
    m_RunServiceCharge = kovoOptions::ServiceCharge(data);
    ++m_RunSerial;
    m_Stopped = false;
    m_Data = &data;
    data.AcquireLease();
    start();
    return true;
}

void tCommLevel::Stop()
{
    m_DisplayText = nullptr;
    m_Stopped = true;
    requestInterruption();
}

void tCommLevel::run()
{
    Run();
}

void tCommLevel::Run()
{
    ZRDataSource* data = m_Data;
    const auto releaseLease = qScopeGuard([data] { data->ReleaseLease(); });

    if (isInterruptionRequested())
        return;
    const double profit = kovoAccCommonSQL::GetProfitEstimate(*data, m_RunCampaign, m_RunOrders,
                                                               m_RunCustomers, m_RunServiceCharge);
    if (isInterruptionRequested())
        return;
    const double level = kovoAccCommonSQL::GetCommissionLevel(*data, m_RunCampaign, m_RunOrders, true);
    if (isInterruptionRequested())
        return;
    const quint64 run = m_RunSerial;
    // This object lives on the interface thread, so the call runs there; it
    // is dropped if the worker is deleted first.
    QMetaObject::invokeMethod(
        this, [this, run, level, profit] { Deliver(run, level, profit); }, Qt::QueuedConnection);
}

void tCommLevel::Deliver(quint64 run, double level, double profit)
{
    if (run != m_RunSerial || m_Stopped)
        return; // stopped, or a later run has started since
    const QString text = EstimateText(level, profit);
    if (m_DisplayText)
        m_DisplayText->setText(text);
    emit EstimateReady(text);
}

QString tCommLevel::EstimateText(double level, double profit)
{
    return NumberFormat::Percent(level) + QStringLiteral("  (") + CommonOptions::DollarSign()
           + NumberFormat::Money(profit) + QLatin1Char(')');
}

void tCommLevel::Restart(QPointer<tCommLevel>& worker, ZRDataSource& data, QObject* owner, QLabel* label,
                         int campaign, int order, int customers)
{
    if (worker && worker->isRunning()) {
        // Forgotten: it deletes itself once its run ends (see the constructor).
        worker->Stop();
        worker->m_Abandoned = true;
        worker = nullptr;
    }
    if (!worker)
        worker = new tCommLevel(owner);
    worker->setCampaign(campaign);
    worker->setOrder(order);
    worker->setCustomers(customers);
    worker->setDisplayText(label);
    worker->Start(data);
}
