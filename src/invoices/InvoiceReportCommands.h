#pragma once

class ZRDataSource;

// The invoice commands of the Reports menu. Each opens a new window; the
// campaign-bound ones ask for the campaign first and show the report unless
// that choice was cancelled.
namespace InvoiceReportCommands {

// A new invoice-printing window with every invoice of data not yet recorded
// as printed; several may be open.
void PrintInvoiceCopies(ZRDataSource& data);
void PrintInvoiceDetail();
void PrintPackingSlips();
void PrintDeliveryList();
void PrintTallySheet();
void PrintInvoiceSummary();

} // namespace InvoiceReportCommands
