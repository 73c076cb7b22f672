#pragma once

#include <QString>
#include <QVector>

class QFont;

// Sizes of printed-form elements, shared by the on-screen designs and the
// forms drawn without widgets.
namespace ReportLayout {
// The pixel widths of `columns` columns of a list `listWidth` wide from a
// width list. Percentages are of the list's width; shares divide
// what the fixed columns leave, less 2 pixels. Missing entries are shares.
QVector<int> ResolveColumnWidths(const QString& widthText, int listWidth, int columns);
// The size in points of a widget font (pixel size, else point size).
int FontSize(const QFont& font);
} // namespace ReportLayout
