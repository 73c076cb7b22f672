#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "New Area": asks for the number of a new letterbox-drop area. "Create" is
// enabled only while the field holds digits (blanks around them ignored).
// Run it modally, then read AreaNumber() unless mHasCancelled.
class wNewAreaNumber : public QDialog
{
    Q_OBJECT
public:
    explicit wNewAreaNumber(QWidget* parent = nullptr);

    // The typed number, trimmed; empty unless it is a number.
    QString AreaNumber() const;

    bool mHasCancelled = true;

    QLineEdit* eArea;
    QPushButton* bCreate;
    QPushButton* bCancel;

public slots:
    void accept() override;
    void reject() override;
};
