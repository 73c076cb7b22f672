#pragma once

#include "app/DocumentWindow.h"

class QComboBox;
class QPushButton;
class QTreeWidget;

// "Postcodes": the imported postcode list, one state at a time (the
// representative's own state first) or all of them. A main window of the
// App's registry: the full menu bar, its place kept under "wPostcodes", closed
// by "Close" (its button or the File menu) and deleted then.
class wPostcodeList : public DocumentWindow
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
};
