#pragma once

#include "platform/DataSourceAccess.h"
#include "app/DocumentWindow.h"
#include "dashboard/DashboardFigures.h"

#include <QMap>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class ReportPageSetup;
class ccSalesChart;

// "Dashboard": one campaign at a glance. The sales of the last campaigns
// with their commission levels as a chart, the campaign's figures, its top
// products and what needs attention; a row of "Needs Attention" opens its
// invoice in the editor or its customer in the customer window (Return or a
// double-click). The figures come from Dashboard::Read; the window only
// shows them and prints them on the shared report page setup. One
// instance at most (ShowDashboard).
class wDashboard : public DocumentWindow
{
    Q_OBJECT
public:
    // Role of the attention rows' first cell: the invoice id (0 for a
    // customer row); the next role holds the customer id.
    static constexpr int kInvoiceRole = Qt::UserRole;
    static constexpr int kCustomerRole = Qt::UserRole + 1;
    static const QString kTitle;

    explicit wDashboard(DataSourceAccess data, QWidget* parent = nullptr);
    ~wDashboard() override;

    bool FollowsDataFile() const override { return true; }
    void RefreshForNewDataFile() override;

    // The campaigns to choose from, keeping the chosen one (the current
    // campaign the first time).
    void UpdateCampaignMenu();
    // Reads the chosen campaign's figures and shows them.
    void UpdateFigures();
    // Prints the dashboard; false when the setup or print dialog was cancelled.
    bool PrintDashboard();
    // Opens the invoice or the customer of an attention row.
    void OpenAttentionRow(QTreeWidgetItem* row);

    qint32 SelectedCampaign() const;

    QLabel* stCampaign;
    QComboBox* mCampaign;
    QPushButton* bRefresh;
    QPushButton* bPrint;
    QPushButton* bClose;
    ccSalesChart* cvSales;
    QMap<QString, QLabel*> m_FigureLabels; // by objectName (stTotalSales, ...)
    QTabWidget* tpTopProducts;
    QTreeWidget* lbTopQuantity;
    QTreeWidget* lbTopAmount;
    QTreeWidget* lbAttention;

public slots:
    void _FilePrint_Action();
    void _FilePageSetup_Action();

signals:
    // An attention row of a customer was opened: the App shows the customer.
    void customerRequested(qint64 customerId);

protected:
    void showEvent(QShowEvent* event) override;

private:
    DataSourceAccess m_DataSource;

    QWidget* figuresBox();
    void showFigures();
    void showProducts(QTreeWidget* list, const QList<Dashboard::ProductRank>& products);
    void showAttention();

    Dashboard::Figures m_Figures;
    std::shared_ptr<ReportPageSetup> mPageSetup;
    bool m_Filled = false;
    bool m_Refreshing = false;
};
