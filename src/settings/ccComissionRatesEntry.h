#pragma once

#include "settings/CommissionBands.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTableWidget;
class AmountCellDelegate;
class ZRDataSource;

// The commission rate table: the sales bands of the standard catalogue, each
// from a low bound up to the next band's low bound less a cent, with its
// rate, and the single rates of the Well Being and Clearance brochures.
// Shared by the settings window and the start wizard.
//
// "From" and "Rate%" are edited in place; "To" follows the next band's
// "From" and a click on it edits that row's "From". Tab walks From, Rate%,
// next From, ..., then the Well Being rate; Shift-Tab walks back and from the
// first From to the Clearance rate.
class ccComissionRatesEntry : public QWidget
{
    Q_OBJECT
public:
    enum Column { FromColumn = 0, ToColumn = 1, RateColumn = 2 };

    explicit ccComissionRatesEntry(ZRDataSource& data, QWidget* parent = nullptr);

    bool ReadSavedSettings();
    // False, after showing a message, when a cell or rate is not a number.
    bool Validate();
    // Replaces the stored table with the one shown, in one transaction (none
    // when the table is the one that was read).
    bool SaveSettings();

    // The table as shown (an open cell editor's text included).
    CommissionBands::Table CurrentTable();
    void AddRow();

    QTableWidget* lbCommRates;
    QPushButton* bAddRow;
    QLineEdit* eWellBeingComm;
    QLineEdit* eClearanceComm;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setBands(const QList<CommissionBands::Band>& bands);
    void appendRow(const CommissionBands::Band& band);
    // Keeps the bands contiguous: the previous band ends a cent below this one.
    void followFrom(int row);
    void editCell(int row, int column);
    // Tab (forward) or Shift-Tab out of a cell.
    void leaveCell(int row, int column, bool forward);
    void commitOpenEditor();

    ZRDataSource& m_Data;
    AmountCellDelegate* m_Delegate;
    bool m_Filling = false;
    // The statements that would store the table as it was read; empty when
    // part of it was not stored yet (defaults shown).
    QStringList m_StoredStatements;
};
