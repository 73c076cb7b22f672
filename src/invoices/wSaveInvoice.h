#pragma once

#include <QDialog>

class QPushButton;

// Asked when the invoice editor is closed with unsaved changes: Save
// (OptionTaken 1), Cancel (0: keep editing) or Don't Save (2). Closed by
// its close box or Escape it counts as Cancel.
class wSaveInvoice : public QDialog
{
    Q_OBJECT
public:
    enum Option { kCancel = 0, kSave = 1, kDontSave = 2 };

    explicit wSaveInvoice(QWidget* parent = nullptr);

    int OptionTaken = kCancel;

    QPushButton* bSave;
    QPushButton* bCancel;
    QPushButton* bDontSave;

public slots:
    bool _FileQuit_Enabled() { return false; }
    void _FileClose_Action() { reject(); }

private:
    void choose(int option);
};
