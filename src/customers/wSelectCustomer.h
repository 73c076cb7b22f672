#pragma once

#include "customers/NameTypeAhead.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class ZRDataSource;

// "Customers": the customer chooser of an invoice. A sheet over its caller,
// run once per choice; it lists the customers (active, inactive or all) by
// name with their address, selects by typing the first letters of a name,
// and makes a new customer on the spot ("New", or Command-N).
//
// When Run returns, SelectedRow() is -1 when no customer was chosen;
// otherwise column 0 of that row of lbCustomers holds the customer's id,
// which SelectedCustomerID() reads:
//
//     wSelectCustomer chooser(this);
//     chooser.Run();
//     if (chooser.SelectedRow() >= 0) ... chooser.SelectedCustomerID()
class wSelectCustomer : public QDialog
{
    Q_OBJECT
public:
    enum Column { ColumnID = 0, ColumnName = 1, ColumnAddress = 2 };

    static const QString kFilterOptionActive;
    static const QString kFilterOptionInactive;
    static const QString kFilterOptionAll;

    explicit wSelectCustomer(ZRDataSource& data, QWidget* parent = nullptr);

    // Fills the filter and the list and shows the chooser modally; returns
    // when a customer was chosen or the chooser was left.
    int Run();

    // The selected row of lbCustomers, -1 when none.
    int SelectedRow() const;
    // The id in column 0 of the selected row; 0 when none is selected.
    qint64 SelectedCustomerID() const;

    void UpdateFilterList();
    void UpdateCustomerList();
    void AddNewCustomer();

    NameTypeAhead m_TypeAhead;

    QLabel* StaticText1;
    QTreeWidget* lbCustomers;
    QPushButton* bChoose;
    QPushButton* bCancel;
    QPushButton* bNewCustomer;
    QLabel* StaticText2;
    QComboBox* pFilterList;

public slots:
    void reject() override;
    void done(int result) override;
    void _FileClose_Action();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ZRDataSource& m_Data;

    // The type-ahead and Command-N; true when the key was used.
    bool handleKey(QKeyEvent* event);
    void selectionChanged();
    void selectRow(int row);

    QElapsedTimer m_Clock;
    // The names of the rows, in row order, for the type-ahead.
    QStringList m_Names;
};
