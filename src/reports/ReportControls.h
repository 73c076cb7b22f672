#pragma once

#include "reports/ReportLayout.h"

#include <QColor>
#include <QTableWidget>
#include <QVector>
#include <QWidget>

// Controls of printed-form designs that Qt has no widget for: lines,
// rectangles, rounded rectangles, ovals and a list box that carries
// grid-line styles and a list of column widths. They draw themselves on
// screen and carry the attributes the report page prints from.

// A straight line between two points given in the parent's coordinates; the
// widget covers the line's bounding box.
class ReportLine : public QWidget
{
    Q_OBJECT
public:
    explicit ReportLine(QWidget* parent = nullptr);
    void SetPoints(int x1, int y1, int x2, int y2);
    int X1() const { return m_X1; }
    int Y1() const { return m_Y1; }
    int X2() const { return m_X2; }
    int Y2() const { return m_Y2; }

    double BorderWidth = 1;
    QColor LineColor = QColor(0, 0, 0);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_X1 = 0, m_Y1 = 0, m_X2 = 0, m_Y2 = 0;
};

// Shared attributes of the filled shapes.
class ReportShapeControl : public QWidget
{
    Q_OBJECT
public:
    explicit ReportShapeControl(QWidget* parent = nullptr);

    QColor FillColor = QColor(255, 255, 255);
    QColor BorderColor = QColor(0, 0, 0); // the top-left colour of a rectangle
    double BorderWidth = 1;
};

class ReportRectangle : public ReportShapeControl
{
    Q_OBJECT
public:
    using ReportShapeControl::ReportShapeControl;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class ReportRoundRectangle : public ReportShapeControl
{
    Q_OBJECT
public:
    using ReportShapeControl::ReportShapeControl;
    int OvalWidth = 10;  // width of the corner ovals
    int OvalHeight = 10; // height of the corner ovals

protected:
    void paintEvent(QPaintEvent* event) override;
};

class ReportOval : public ReportShapeControl
{
    Q_OBJECT
public:
    using ReportShapeControl::ReportShapeControl;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A list box printed as a ruled table. Grid-line styles: 0 default and
// 1 none (nothing drawn), 2 thin dotted, 3 thin solid, 4 thick solid,
// 5 double thin. Column alignments: 0 default, 1 left, 2 centre, 3 right,
// 4 decimal. Its font (family, size, bold, italic, underline) is the
// widget's font; sizes are points.
class ReportListBox : public QTableWidget
{
    Q_OBJECT
public:
    explicit ReportListBox(QWidget* parent = nullptr);

    // Comma-separated widths, one per column: pixels ("50"), per cent of the
    // list's width ("20%"), or shares of the rest ("", "*", "2*").
    QString ColumnWidths() const { return m_ColumnWidths; }
    void SetColumnWidths(const QString& widthText);
    int DefaultRowHeight() const { return m_DefaultRowHeight; } // -1: from the font
    void SetDefaultRowHeight(int height);
    int GridLinesHorizontal = 0;
    int GridLinesVertical = 0;
    int ColumnAlignment(int column) const;
    void SetColumnAlignment(int column, int alignment);

    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString& text);
    int AddRow(const QStringList& cells);
    void DeleteAllRows() { setRowCount(0); }

    // Font attributes in the terms of the printed page.
    QString TextFont() const;
    int TextSize() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyWidths();

    QString m_ColumnWidths;
    int m_DefaultRowHeight = -1;
    QVector<int> m_Alignments;
};
