#pragma once

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QThread>

class ZRDataSource;

// The background worker that computes the commission estimate of the invoice
// list: the commission level and the estimated profit of one campaign (and
// order), written into a label as "25.00%  ($80.75)".
//
// The worker shares the one data source with the interface (file sources
// refuse a second connection): every statement runs under the source's lock,
// and the source is leased for the run, so it is never closed under it. The
// text reaches the label on the interface thread. A stopped worker never
// writes: Stop clears the label reference, and a result that arrives after
// Stop, or from an earlier run of a restarted worker, is dropped.
//
// The invoice list keeps at most one worker; Restart is its refresh.
class tCommLevel : public QThread
{
    Q_OBJECT
public:
    explicit tCommLevel(QObject* parent = nullptr);
    // Stops the worker and waits for the statement it may be running (so it
    // must not be deleted by a thread that holds the data source's Mutex()).
    ~tCommLevel() override;

    QLabel* DisplayText() const { return m_DisplayText; }
    void setDisplayText(QLabel* label) { m_DisplayText = label; }
    int Campaign() const { return m_Campaign; }
    void setCampaign(int campaign) { m_Campaign = campaign; }
    // 0 for all orders.
    int Order() const { return m_Order; }
    void setOrder(int order) { m_Order = order; }
    int Customers() const { return m_Customers; }
    void setCustomers(int customers) { m_Customers = customers; }

    // Starts a computation on data with the properties as they are now
    // (interface thread only). False, and nothing started, while a
    // computation runs.
    bool Start(ZRDataSource& data);
    // Clears DisplayText and asks a running computation to end early (it
    // checks between the estimate and the level); nothing of it is written.
    void Stop();

    // The invoice list's refresh of its estimate: a running worker is stopped
    // and forgotten (it deletes itself when it ends), a finished one is
    // reused, a new one is made (owned by owner) when there is none; then the
    // worker is started on data for the given campaign (below 1: the current one),
    // order (0 for all) and customer count, writing into label.
    static void Restart(QPointer<tCommLevel>& worker, ZRDataSource& data, QObject* owner, QLabel* label,
                        int campaign, int order, int customers);

    // "25.00%  ($80.75)": the level with the percent pattern, two blanks, and
    // the profit with the money pattern and the locale's dollar sign in
    // brackets.
    static QString EstimateText(double level, double profit);

signals:
    // On the interface thread, once the label (if any) shows the text.
    void EstimateReady(const QString& text);

protected:
    void run() override;

private:
    void Run();
    void Deliver(quint64 run, double level, double profit);

    QPointer<QLabel> m_DisplayText;
    int m_Campaign = 0;
    int m_Order = 0;
    int m_Customers = 0;

    // What the current run works with, fixed by Start on the interface thread.
    ZRDataSource* m_Data = nullptr;
    int m_RunCampaign = 0;
    QString m_RunOrders;
    int m_RunCustomers = 0;
    double m_RunServiceCharge = 0.0;
    quint64 m_RunSerial = 0;
    bool m_Stopped = false;
    // Let go of by Restart while running: deletes itself when the run ends.
    bool m_Abandoned = false;
};
