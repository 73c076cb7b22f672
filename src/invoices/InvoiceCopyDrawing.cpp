/*
 * Lays out one sheet of an InvoiceCopy as a VectorPicture on a fixed 575 × 819 page and paints it
 * onto a device. Sheet builds the picture with SheetLayout, using firstSheet for sheet number 1
 * and laterSheet for any other; both begin with heading. DrawSheet scales that picture and centres
 * it on the painter's device. Print walks every sheet of every copy and opens a new page before
 * each sheet after the first.
 */
#include "invoices/InvoiceCopyDrawing.h"

#include "data/funcs.h"
#include "invoices/InvoiceReportText.h"
#include "reports/GraphicsUtils.h"
#include "reports/GuaranteeBadge.h"
#include "reports/PrintedFormText.h"
#include "reports/ReportLayout.h"
#include "reports/ShapeGroup.h"
#include "reports/StyledTextDrawing.h"

#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <cmath>
#include <typeinfo>

namespace InvoiceCopyDrawing {

namespace {

// These are the align values passed to StyledText::Plain; the item table also passes 0 for its
// left-hand columns.
enum Align { kLeft = 1, kCentre = 2, kRight = 3 };

const QString kThanks = QStringLiteral(
    "Thank you for your order. This is your copy.\n"
    "If you have any concerns about this order then please contact me.");
// The page column is as wide as on the order form, so its bold title fits.
const QString kItemWidths = QStringLiteral("37,50,30,,100,50,50");
// One column per entry of kItemWidths, including the empty fourth entry.
constexpr int kItemColumns = 7;
// Point size used to measure the row height; the cell text prints 3 points smaller.
constexpr int kItemSize = 14;

// Lays out the elements of a sheet as the printed forms do: black text on
// white, text boxes inset from their frame, the item table ruled only round
// its edge with a bold title row.
class SheetLayout
{
public:
    // Text uses the application's default font family, and the picture takes the size of the fixed
    // page.
    SheetLayout() : m_Family(QGuiApplication::font().family())
    {
        m_Picture.Width = kPageWidth;
        m_Picture.Height = kPageHeight;
    }

    // Moves the picture out and leaves the layout's picture moved-from, so this is called once,
    // after all drawing.
    VectorPicture take() { return std::move(m_Picture); }
    const QString& family() const { return m_Family; }

    // Empty text adds no shape, so an empty message or note leaves only its box.
    void text(const QString& text, const QRect& r, int size, bool bold = false, int align = kLeft)
    {
        if (text.isEmpty())
            return;
        styled(StyledText::Plain(text, m_Family, size, bold, false, false, Qt::black, align), r);
    }

    // The white box is drawn first so the text lands on top of it. With a border the text is inset
    // 2 pixels at the top-left and 1 at the bottom-right; for example, a 212 × 87 frame at
    // (350,115) holds its text in 209 × 84 at (352,117).
    void field(const QString& text, const QRect& r, int size, bool border, int align = kLeft)
    {
        box(r, border);
        // The text stands inside the frame.
        const QRect inner = border ? QRect(r.left() + 2, r.top() + 2, r.width() - 3, r.height() - 3) : r;
        this->text(text, inner, size, false, align);
    }

    void styledField(const StyledText& text, const QRect& r)
    {
        box(r, false);
        if (!text.IsEmpty())
            styled(text, r);
    }

    // Draws the outline, then the rows from the top down, each as tall as the font's pixel height;
    // row slots beyond rows.size() are stepped over without drawing. When no font height can be
    // measured, only the outline is drawn.
    void table(const QVector<QStringList>& rows, const QRect& r)
    {
        ShapeStyle outline;
        outline.borderColor = Qt::black;
        // RectShape takes the centre of the rectangle, not its corner.
        m_Picture.Objects.Append(std::make_unique<RectShape>(
            r.left() + r.width() / 2.0, r.top() + r.height() / 2.0, r.width(), r.height(), outline));
        int rowHeight = GraphicsUtils::FontPixelHeight(m_Family, kItemSize);
        if (rowHeight <= 0)
            return;
        const QVector<int> widths =
            ReportLayout::ResolveColumnWidths(kItemWidths, r.width(), kItemColumns);
        // This is the number of full rows that fit. The loop runs once more (i ≤ lastRow) for the
        // partial row at the bottom.
        const int lastRow = r.height() / rowHeight;
        int rowTop = r.top();
        for (int i = 0; i <= lastRow; ++i) {
            const int rowBottom = rowTop + rowHeight;
            if (i < rows.size()) {
                int x = r.left();
                for (int j = 0; j < kItemColumns; ++j) {
                    if (j > 0)
                        x += widths[j - 1];
                    // value(j) gives an empty string for a missing column, so short rows are drawn
                    // with blank cells.
                    const QString cell = funcs::Trim(rows[i].value(j));
                    // "Each" and "Total" line up on the right.
                    const int align = j >= 5 ? kRight : 0;
                    // Row 0 is the title row and is the only bold one. Each cell is inset 4 pixels
                    // and is 6 narrower than its column.
                    if (!cell.isEmpty())
                        styled(StyledText::Plain(cell, m_Family, kItemSize - 3, i == 0, false,
                                                 false, Qt::black, align),
                               QRect(x + 4, rowTop + 2, widths[j] - 6, rowHeight));
                }
            }
            // The last row ends at the table's edge.
            if (rowBottom + rowHeight > r.top() + r.height() - 1)
                rowHeight = r.top() + r.height() - rowBottom - 1;
            rowTop = rowBottom;
        }
    }

    // Fits a guarantee badge into r.
    void logo(const QRect& r) { GuaranteeBadge().AddTo(m_Picture, r.left(), r.top(), r.width(), r.height()); }

private:
    // Draws a white rectangle behind a field; the border flag picks 1 or 0 for the style's last
    // argument.
    void box(const QRect& r, bool border)
    {
        m_Picture.Objects.Append(std::make_unique<RectShape>(
            r.left() + r.width() / 2.0, r.top() + r.height() / 2.0, r.width(), r.height(),
            ShapeStyle::Solid(Qt::white, Qt::black, border ? 1 : 0)));
    }

    void styled(const StyledText& text, const QRect& r)
    {
        StyledTextDrawing::AppendStyledText(m_Picture.Objects, text, r.left(), r.top(), r.width(),
                                            r.height());
    }

    VectorPicture m_Picture;
    QString m_Family;
};

// What heads every sheet: the heading, thanks and the customer's address.
void heading(SheetLayout& page, const InvoiceCopy& copy, const QString& rightOfHeading)
{
    // Rectangles are in page pixels as x, y, width, height; the heading and the thanks span the
    // full 575 width.
    page.text(QStringLiteral("K O V O"), {0, 2, 575, 45}, 32, false, kCentre);
    page.text(kThanks, {0, 45, 575, 35}, 12, false, kCentre);
    page.text(QStringLiteral("Invoice for:"), {12, 89, 167, 20}, 12, true);
    // The text to the right of "Invoice for:" is the delivery date on the first sheet and the page
    // number on later sheets.
    page.text(rightOfHeading, {138, 86, 414, 23}, 14, true, kRight);
    page.text(copy.AddressBlock(), {26, 114, 301, 89}, 11);
}

// Puts the bold title row first and the sheet's own rows after it, because table treats row 0 as
// the title.
QVector<QStringList> tableRows(const InvoiceSheets::Sheet& sheet)
{
    QVector<QStringList> rows{InvoiceSheets::TitleRow()};
    rows += sheet.rows;
    return rows;
}

// The table here is only 391 high, which leaves room below it for the charge, the amount due, the
// notes, the notice, the badge, the invoice note, the representative's details and the id.
void firstSheet(SheetLayout& page, const InvoiceCopy& copy, const InvoiceSheets::Sheet& sheet)
{
    // With no delivery date, the prefix still prints on its own.
    heading(page, copy, InvoiceCopy::kPrefixDeliveryDate + copy.delivery);
    page.field(copy.message, {350, 115, 212, 87}, 12, true);
    page.table(tableRows(sheet), {12, 205, 550, 391});
    page.field(InvoiceReportText::DollarAmount(copy.options.serviceCharge), {494, 595, 68, 22}, 12,
               true, kRight);
    page.text(QStringLiteral("Order Processing Charge"), {349, 600, 141, 20}, 11, false, kRight);
    page.field(copy.deliveryNotes, {12, 604, 339, 41}, 9, true);
    page.field(InvoiceReportText::DollarAmount(copy.amount), {494, 616, 68, 22}, 12, true, kRight);
    page.text(QStringLiteral("Amount due on delivery"), {349, 621, 141, 20}, 11, false, kRight);
    page.text(InvoiceCopy::kPrefixCampaign + copy.CampaignText(), {387, 648, 175, 20}, 11, false,
              kRight);
    page.styledField(PrintedFormText::LegalNotice(InvoiceCopy::kYouOrdered,
                                                  InvoiceCopy::kCancelNotice, page.family(), 9),
                     {12, 650, 339, 56});
    page.text(QStringLiteral("Thank you for your order."), {350, 685, 212, 24}, 14, true, kRight);
    page.logo({12, 711, 100, 100});
    page.field(copy.options.invoiceNote, {121, 711, 230, 100}, 11, false);
    page.text(copy.options.repDetails, {359, 711, 203, 99}, 12, false, kRight);
    page.text(copy.IdText(), {471, 803, 100, 15}, 9, false, kRight);
}

// Later sheets carry no totals, so their table runs 578 high, down to y 783.
void laterSheet(SheetLayout& page, const InvoiceCopy& copy, const InvoiceSheets::Sheet& sheet)
{
    heading(page, copy, InvoiceCopy::kPrefixPage + QString::number(sheet.number));
    page.table(tableRows(sheet), {12, 205, 550, 578});
    page.text(copy.IdText(), {469, 800, 100, 15}, 9, false, kRight);
}

} // namespace

// Sheet number 1 gets the first-sheet layout; any other number, including 0, gets the continuation
// layout.
VectorPicture Sheet(const InvoiceCopy& copy, const InvoiceSheets::Sheet& sheet)
{
    SheetLayout page;
    if (sheet.number == 1)
        firstSheet(page, copy, sheet);
    else
        laterSheet(page, copy, sheet);
    return page.take();
}

// Returns without drawing when the painter has no device.
void DrawSheet(QPainter& painter, const InvoiceCopy& copy, const InvoiceSheets::Sheet& sheet)
{
    if (!painter.device())
        return;
    VectorPicture picture = Sheet(copy, sheet);
    // Scaled to fit the printable area, centred on the spare dimension.
    const QRect printable(0, 0, painter.device()->width(), painter.device()->height());
    // For example, if the scale comes out as 2, the page becomes 1150 × 1638; on a 1200 × 1638
    // device, X is then |1150 − 1200| / 2 = 25 and Y is 0.
    const double scale = GraphicsUtils::ScaleRectToRectFactor(
        myRect{0, 0, kPageWidth, kPageHeight},
        myRect{printable.top(), printable.left(), printable.width(), printable.height()});
    ShapeGroup& objects = picture.Objects;
    objects.X = printable.left() + std::abs(kPageWidth * scale - printable.width()) / 2;
    objects.Y = printable.top() + std::abs(kPageHeight * scale - printable.height()) / 2;
    objects.Scale = scale;
    // Texts and plain boxes set all the painter state they use, so the many
    // of a sheet are painted without keeping and restoring it around each
    // (which the PDF engine writes out every time); anything else keeps its own.
    painter.save();
    // The painter gets the same offset and scale as the group, so each shape then paints in page
    // pixels.
    painter.translate(objects.X, objects.Y);
    painter.scale(objects.Scale, objects.Scale);
    for (int i = 0; i < objects.Count(); ++i) {
        const Shape2D* shape = objects.Item(i);
        // typeid compares exact dynamic types, so subclasses of TextShape or RectShape take the
        // save/restore path.
        if (typeid(*shape) == typeid(TextShape) || typeid(*shape) == typeid(RectShape)) {
            shape->Paint(painter);
        } else {
            painter.save();
            shape->Paint(painter);
            painter.restore();
        }
    }
    painter.restore();
}

// Pages are added only between sheets, because the device is already on its first page once begin
// succeeds. A failed newPage ends the painter and returns false, and a copy with no sheets adds no
// page.
bool Print(QPagedPaintDevice& device, const QVector<InvoiceCopy>& copies)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    bool first = true;
    for (const InvoiceCopy& copy : copies) {
        for (const InvoiceSheets::Sheet& sheet : copy.sheets) {
            if (!first && !device.newPage()) {
                painter.end();
                return false;
            }
            DrawSheet(painter, copy, sheet);
            first = false;
        }
    }
    // The result of end is the result of the whole run.
    return painter.end();
}

} // namespace InvoiceCopyDrawing
