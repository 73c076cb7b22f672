#pragma once

#include "invoices/InvoiceCopy.h"

#include <QVector>

class QPagedPaintDevice;
class QPainter;
struct VectorPicture;

// The customer's copy drawn onto paper: the first sheet with the address,
// message, items, charge, amount due, notice, badge, invoice note and the
// representative's details; continuation sheets with the address, the page
// number and their items. A sheet is laid out on a 575 × 819 page and fitted
// into the printable area of whatever it is drawn on (a printer, a PDF file).
namespace InvoiceCopyDrawing {

constexpr int kPageWidth = 575;
constexpr int kPageHeight = 819;

// One sheet of the copy as a vector picture in page pixels.
VectorPicture Sheet(const InvoiceCopy& copy, const InvoiceSheets::Sheet& sheet);

// Draws one sheet on the painter's current page, fitted into its device.
void DrawSheet(QPainter& painter, const InvoiceCopy& copy, const InvoiceSheets::Sheet& sheet);

// Every sheet of every copy, each on a page of its own, without a dialog;
// false when the device could not be painted on or did not finish.
bool Print(QPagedPaintDevice& device, const QVector<InvoiceCopy>& copies);

} // namespace InvoiceCopyDrawing
