#pragma once

class InvoiceItemsGrid;
class QComboBox;
class QDialog;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class cShowCalandarButton;

// The controls of the invoice editor and their layout, built once by
// setupForm; the editor gives them their behaviour.
struct InvoiceEditorForm
{
    void setupForm(QDialog* dialog);

    QComboBox* mCampaign = nullptr;
    QComboBox* mOrder = nullptr;
    QPushButton* bSelectCustomer = nullptr;
    QLabel* stCustomer = nullptr;
    QLabel* stPhones = nullptr;
    QPlainTextEdit* eNotes = nullptr;
    cShowCalandarButton* bShowCalendar = nullptr;
    InvoiceItemsGrid* lbItems = nullptr;
    QPushButton* bAddProduct = nullptr;
    QPushButton* bDeleteItem = nullptr;
    QLabel* stTotal = nullptr;
    QLabel* stServiceCharge = nullptr;
    QLabel* stItemCount = nullptr;
    QLabel* stDelivered = nullptr;
    QPushButton* bSave = nullptr;
    QPushButton* bCancel = nullptr;
};
