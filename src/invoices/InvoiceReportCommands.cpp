/*
 * Opens the invoice report windows of the Reports menu, each as a fresh window that is shown
 * before its campaign is asked for.
 */
#include "invoices/InvoiceReportCommands.h"

#include "invoices/wDeliveryList.h"
#include "invoices/wInvoiceDetail.h"
#include "invoices/wInvoicePrinting.h"
#include "invoices/wInvoiceSummary.h"
#include "invoices/wTallySheet.h"

#include <QPointer>

namespace InvoiceReportCommands {

void PrintInvoiceCopies(ZRDataSource& data)
{
    QPointer<wInvoicePrinting> window = new wInvoicePrinting(data);
    // The QPointer turns null if the window is deleted while its list is read, so it is checked
    // before the window is raised.
    if (window->UpdateList() && window)
        window->bringToFront();
}

void PrintInvoiceDetail()
{
    auto* report = new wInvoiceDetail;
    report->show();
    if (report->ChooseCampaign(false))
        report->UpdateList();
}

void PrintPackingSlips()
{
    auto* report = new wInvoiceDetail;
    report->show();
    if (report->ChooseCampaign(false))
        report->UpdatePackingSlips();
}

void PrintDeliveryList()
{
    auto* report = new wDeliveryList;
    report->show();
    if (report->ChooseCampaign())
        report->UpdateListBalance();
}

void PrintTallySheet()
{
    auto* report = new wTallySheet;
    report->show();
    // Unlike the detail and delivery reports, nothing further is called here after the campaign
    // choice.
    report->ChooseCampaign();
}

void PrintInvoiceSummary()
{
    auto* report = new wInvoiceSummary;
    report->show();
    report->ChooseCampaign();
}

} // namespace InvoiceReportCommands
