#pragma once

#include <QWidget>

class QComboBox;
class QPushButton;
class QTreeWidget;

// "Postcodes": the imported postcode list, one state at a time (the
// representative's own state first) or all of them. Deleted when closed; the
// application forgets it on `closing`.
class wPostcodeList : public QWidget
{
    Q_OBJECT
public:
    explicit wPostcodeList(QWidget* parent = nullptr);

    // Fills the state menu once there are postcodes, choosing the
    // representative's state (RepState) when the list has it.
    void UpdateStates();
    // Lists the postcodes of the chosen state (all for "All"), by state and suburb.
    void UpdateList();
    // After an import: the states and the list afresh.
    void Refresh();

    // The state chosen in mStateSelect; empty for all states.
    QString selectedState() const;

    enum Column { IdColumn = 0, PcodeColumn, SuburbColumn, StateColumn, CommentsColumn };

    bool m_StatesUpdated = false;

    QTreeWidget* lbPostcodes;
    QComboBox* mStateSelect;
    QPushButton* bImport;
    QPushButton* bHelp;
    QPushButton* bClose;

    Q_INVOKABLE void _FileClose_Action();
    bool isClosing() const { return m_Closing; }

signals:
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_Closing = false;
};
