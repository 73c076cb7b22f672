#pragma once

#include <QStyledItemDelegate>

class StyleGrid;

// Paints the cells of a style grid on screen: row colours or the cell's own
// background, selection, text in the cell's style and alignment, check boxes,
// progress bars, markers, extended borders and grid lines. Spanned cells
// arrive here with the whole span's rectangle.
class StyleGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit StyleGridDelegate(StyleGrid* grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // The check-box square of a cell rectangle.
    static QRect CheckBoxRect(const QRect& cell, bool small);

private:
    StyleGrid* m_Grid;
};
