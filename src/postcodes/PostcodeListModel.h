#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QString>
#include <QVector>

#include <array>

// The rows of the postcode list window: id, postcode, suburb, state,
// comments. A model, so that the view builds only the rows on screen (the
// full list is 17,000 rows).
class PostcodeListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { IdColumn = 0, PcodeColumn, SuburbColumn, StateColumn, CommentsColumn, ColumnCount };
    using Row = std::array<QString, ColumnCount>;

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(QVector<Row> rows);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVector<Row> m_Rows;
};

// The rows whose suburb contains the text typed in the find field (any
// letter case), or whose postcode starts with it.
class PostcodeFindFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setFindText(const QString& text);
    QString findText() const { return m_Text; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString m_Text;
};
