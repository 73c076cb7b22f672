#pragma once

#include <QDialog>
#include <QStringList>

class QPushButton;
class TickList;

// "Filter Address List": which statuses the address list shows. One row per
// status plus "(No Status)", all unticked to begin with. Run it modally,
// then read the choice unless mHasCancelled.
class wFilterAddressList : public QDialog
{
    Q_OBJECT
public:
    static const QString kFilterNoStatus; // "(No Status)"

    explicit wFilterAddressList(const QStringList& statuses, QWidget* parent = nullptr);

    // The ticked statuses (without "(No Status)").
    QStringList TickedStatuses() const;
    // Whether "(No Status)" is ticked.
    bool NoStatusTicked() const;

    bool mHasCancelled = true;

    TickList* lbFilterList;
    QPushButton* bAll;
    QPushButton* bOK;
    QPushButton* bCancel;

public slots:
    void accept() override;
    void reject() override;
};
