#pragma once

#include "platform/StyleGridModel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class ZRDataSource;

// The rows of the letterbox drop worksheet: street by street a title row
// (the street, bold, over every column, a line under it), then its houses
// in the order of their street numbers, each with its number, its status
// and per campaign an "X" where a brochure was dropped and one where it was
// collected. Read in one statement when made; the texts are made when a
// row is read.
class WorksheetRows : public StyleGridModel::RowSource
{
public:
    // The cell formats the rows use, as pool indexes of the grid's model.
    struct Look
    {
        int titleStyle;
        int titleBorders;
        int pairBorders; // the first pair's cells
    };
    static constexpr int kFirstPairColumn = 3;

    // areas empty: every area; campaigns: the campaigns of the column pairs.
    WorksheetRows(ZRDataSource& data, const QStringList& areas, const QList<int>& campaigns, const Look& look);

    int Count() const override { return int(m_Rows.size()); }
    void Fill(int index, StyleGridModel::Row& row) const override;
    // Whether any street has houses (they were put in street-number order).
    bool HasHouses() const { return m_HasHouses; }

private:
    struct Entry
    {
        QString number; // the street's name on a title row
        QString status;
        quint32 marks = 0; // per pair k (0-based): bit 2k dropped, bit 2k+1 collected
        bool title = false;
    };
    QVector<Entry> m_Rows;
    Look m_Look;
    bool m_HasHouses = false;
};
