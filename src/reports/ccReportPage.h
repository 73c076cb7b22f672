#pragma once

#include "reports/ShapeGroup.h"

#include <QColor>
#include <QVector>
#include <QWidget>
#include <memory>

class QPainter;
class QLabel;
class ReportLine;
class ReportListBox;
class ReportOval;
class ReportPageSetup;
class ReportRectangle;
class ReportRoundRectangle;
class StyledText;

// The on-screen page of a printed form: a form window places its labels,
// edit fields, list box, lines, shapes and custom elements on this control
// (directly, or inside a group box standing on it), fills them and calls
// ReportPrint once per sheet. The page is scaled to fit the printer's
// printable area and centred on the spare dimension (vector mode), or drawn
// element by element at the scaled size from the top-left corner (raster mode).
//
// Element attributes are read from the widgets: QLabel (static text),
// QLineEdit, QPlainTextEdit and QTextEdit (edit fields; a QTextEdit is styled
// and multi-line), ReportListBox, ReportLine, ReportRectangle,
// ReportRoundRectangle, ReportOval, ccCustomCanvas subclasses, and any other
// widget as a snapshot of its own drawing. Font sizes are points (the
// widget font's pixel size, or its point size); colours come from the
// widget's palette.
class ccReportPage : public QWidget
{
    Q_OBJECT
public:
    explicit ccReportPage(QWidget* parent = nullptr);

    // Prints the page's elements on the current sheet of g's printer.
    void ReportPrint(QPainter* g, const ReportPageSetup* setup, bool drawVector, bool boldFirstRow);
    // The same onto any painter, fitting the page into `printable` (in g's
    // coordinates, whose origin is the printable area's top-left corner).
    void ReportPrint(QPainter* g, const QRect& printable, bool drawVector, bool boldFirstRow);

    // The printed elements in drawing order: visible children of the page and
    // visible children of containers standing on the page.
    QList<QWidget*> PageElements() const;

    // Element renderers; rectangles are page-relative (scaled in raster mode).
    void DrawStaticText(QLabel* element, int top, int left, int width, int height);
    void DrawEditField(QWidget* element, int top, int left, int width, int height);
    void DrawListBox(ReportListBox* element, int top, int left, int width, int height,
                     bool boldFirstRow);
    void DrawLine(ReportLine* element, int top, int left, int width, int height);
    void DrawRectangle(ReportRectangle* element, int top, int left, int width, int height);
    void DrawRoundRectangle(ReportRoundRectangle* element, int top, int left, int width, int height);
    void DrawOval(ReportOval* element, int top, int left, int width, int height);
    void DrawRectControl(QWidget* element, int top, int left, int width, int height);

    // One block of uniformly styled, wrapped text. Alignment 0 default,
    // 1 left, 2 centre, 3 right.
    void DisplayText(const QString& text, int x, int y, int width, int height, int alignment,
                     bool bold, bool italic, bool underline, const QString& font, int size,
                     const QColor& colour);
    // Resolves the list box's width list into ColumnWidths.
    void SetColumnWidths(ReportListBox* list);
    static std::unique_ptr<LineShape> MakeLineShape(double x1, double y1, double x2, double y2,
                                                    double width, const QColor& colour);

    QVector<int> ColumnWidths;
    QColor BackgroundColour = QColor(255, 255, 255);
    QColor ForegroundColour = QColor(0, 0, 0);
    std::unique_ptr<VectorPicture> ReportPicture;
    double TargetScale = 1.0;
    bool DrawVector = false;
    QPainter* ReportGraphics = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int rasterPen(double borderWidth) const;
    void drawStyled(const StyledText& text, int x, int y, int width, int height);
    void rule(int x1, int y1, int x2, int y2, const QColor& colour);
    void dottedRule(int x1, int y1, int x2, int y2, const QColor& colour);
};
