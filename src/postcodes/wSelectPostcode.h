#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class ZRDataSource;

// "Select Postcode": the postcode lookup window. The address forms run Search
// on it while it is hidden; when several suburbs match they show it modally so
// the user can pick one (PostcodeLookup does both). Select, Cancel and a
// double-click end the modal display; the window itself is kept for the next
// lookup until it is closed, which it announces with `closing`; it is then
// deleted as soon as the event loop gets to it (any modal display of it has
// returned by then). A dialog with the short menu bar.
class wSelectPostcode : public QDialog
{
    Q_OBJECT
public:
    explicit wSelectPostcode(ZRDataSource& data, QWidget* parent = nullptr);

    // Fills the list with the postcodes whose suburb starts with suburb (any
    // letter case) in the given state (any letter case; empty for all), and
    // sets mPcode and mHasCanceled: one row is selected and its postcode taken,
    // several leave nothing selected and mPcode "Mulitiple", none set
    // mHasCanceled. A suburb of fewer than three characters is not searched.
    void Search(const QString& suburb, const QString& state);

    // Columns of lbPostcodes.
    enum Column { SuburbColumn = 0, StateColumn = 1, PcodeColumn = 2 };

    bool hasSelectedRow() const;
    // Suburb, state and postcode of the selected row; empty when none.
    QStringList selectedRow() const;
    int rowCount() const;
    bool isClosing() const { return m_Closing; }

    bool mHasCanceled = false; // the last display was cancelled, or the last search found nothing
    QString mPcode;            // the postcode found, "Mulitiple", or empty

    QLineEdit* eSuburb;
    QLineEdit* eState;
    QTreeWidget* lbPostcodes;
    QPushButton* bSelect;
    QPushButton* bCancel;

public slots:
    void reject() override;

signals:
    // The window was closed (not merely hidden after a choice) and is going away.
    void closing();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void searchFromFields();
    void selectClicked();
    void rowDoubleClicked(QTreeWidgetItem* item);
    void finish(bool canceled);

    ZRDataSource& m_Data;
    bool m_Closing = false;
};
