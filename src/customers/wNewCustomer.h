#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class PostcodeLookup;
class ZRDataSource;

// "New Customer" / "Edit Customer": the one form through which customers are
// created and their details changed. A new instance each time, run modally:
//
//     wNewCustomer form(parent);
//     form.SetForEdit(id);          // or nothing for a new customer
//     form.Run();
//     if (form.LastInsertedID() > 0) ... the customer it created last
//
// Save stores and closes; "Save && Again" (new customers only) stores and
// clears the form for the next one. Cancel, the close box, Escape and Close
// leave without saving (mHasCancelled). Each save is committed at once.
class wNewCustomer : public QDialog
{
    Q_OBJECT
public:
    static const QString kNameMissing;
    static const QString kEmailInvalid;
    static const QString kSaveError;
    static const QString kChangedElsewhere;

    explicit wNewCustomer(ZRDataSource& data, QWidget* parent = nullptr);

    // 0 for a new customer, the customer's id when editing, -1 before the
    // form is set up and after it is closed.
    qint64 mCustID = -1;
    // The form was left without saving (Cancel, close box, Escape, Close).
    bool mHasCancelled = false;

    // Opens the form modally (set up for a new customer unless SetForEdit ran)
    // and returns when it is closed.
    int Run();

    void SetForNew();
    void SetForEdit(qint64 customerId);
    void ClearDetails();
    // Validates and writes the details; true when stored.
    bool SaveCustomer();
    void FindPcode();
    // Fills the order numbers of the campaigns open for ordering and selects
    // n (0: the DefaultOrderNumber option), else the last one.
    void UpdateDefaultOrderOptions(int n);

    // The id of the last customer this form inserted; 0 when it inserted none.
    qint64 LastInsertedID() const { return m_LastInsertedID; }

    QLineEdit* eName;
    QLineEdit* eStNum;
    QLineEdit* eStName;
    QLineEdit* eSuburb;
    QLineEdit* eState;
    QLineEdit* ePostcode;
    QLineEdit* ePhone1;
    QLineEdit* ePhone2;
    QLineEdit* eeMail;
    QComboBox* mDefaultOrder;
    QPlainTextEdit* eDelNotes;
    QPushButton* bSave;
    QPushButton* bSaveAgain;
    QPushButton* bCancel;

public slots:
    void reject() override;
    void _FileClose_Action();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ZRDataSource& m_Data;

    void saveClicked();
    void saveAgainClicked();
    void loadCustomer(qint64 customerId);
    QString insertStatement() const;
    QString updateStatement() const;
    // Runs the insert in one transaction; the new id into *inserted.
    bool insert(qint64* inserted);
    // Stores the edit while the customer is as it was read; changed or
    // deleted meanwhile, the user is told and the form shows it as it is now.
    bool update();

    PostcodeLookup* m_Lookup;
    qint64 m_LastInsertedID = 0;
    // The edited customer's change counter as read.
    qint64 m_Changes = 0;
};
