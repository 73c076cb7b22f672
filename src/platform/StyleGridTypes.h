#pragma once

#include <QColor>
#include <QFont>
#include <QHashFunctions>
#include <QString>

// Value types of the style grid: cell styles and extended cell borders.
// Sizes are in points, drawn as pixels of a 72-dpi page, so a list looks on
// screen as it prints.

struct StyleGridCellStyle
{
    QString font;                    // family; empty means the grid's default family
    int size = 12;                   // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor textColor = QColor(0, 0, 0);
    QColor backColor = QColor(255, 255, 255); // white: the row colours show through
    int leftIndent = 3;
    int topIndent = 0;

    bool operator==(const StyleGridCellStyle& other) const = default;

    // The font at `size` pixels, for screen and measuring.
    QFont toFont(const QString& defaultFamily = QString()) const;
};

inline size_t qHash(const StyleGridCellStyle& s, size_t seed = 0)
{
    return qHashMulti(seed, s.font, s.size, s.bold, s.italic, s.underline, s.textColor.rgba(),
                      s.backColor.rgba(), s.leftIndent, s.topIndent);
}

// Lines along chosen sides of a cell, drawn inside its rectangle.
struct StyleGridBorders
{
    bool top = false;
    bool bottom = false;
    bool left = false;
    bool right = false;
    int width = 1;
    QColor color = QColor(0, 0, 0);

    bool any() const { return top || bottom || left || right; }
    bool operator==(const StyleGridBorders& other) const = default;

    static StyleGridBorders none() { return {}; }
    static StyleGridBorders bottomOnly() { return {false, true, false, false, 1, QColor(0, 0, 0)}; }
    static StyleGridBorders topOnly() { return {true, false, false, false, 1, QColor(0, 0, 0)}; }
};

inline size_t qHash(const StyleGridBorders& b, size_t seed = 0)
{
    return qHashMulti(seed, b.top, b.bottom, b.left, b.right, b.width, b.color.rgba());
}

namespace StyleGridKind {
// Alignment codes of cells and columns (also the codes of GraphicsUtils::DrawString).
constexpr int kAlignLeft = 0;
constexpr int kAlignCentre = 1;
constexpr int kAlignRight = -1;
constexpr int kAlignSingleLine = 10; // one line, left aligned, shortened with "..."
constexpr int kAlignDefault = 2;     // a cell with this takes its column's alignment

// Cell kinds (the pack's cell factory types).
constexpr int kText = 0;
constexpr int kTextBordered = 1;
constexpr int kProgress = 2;
constexpr int kCheckBox = 3;
constexpr int kCheckBoxSmall = 4;
constexpr int kColumnKind = -1; // a cell with this takes its column's kind

// Marker placements.
constexpr int kMarkerNone = 0;
constexpr int kMarkerTopLeft = 1;
constexpr int kMarkerTopRight = 3;
} // namespace StyleGridKind
