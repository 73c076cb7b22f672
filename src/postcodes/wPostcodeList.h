#pragma once

#include "app/DocumentWindow.h"
#include "postcodes/PostcodeListModel.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;
class ZRDataSource;

// "Postcodes": the imported postcode list, one state at a time (the
// representative's own state first) or all of them, narrowed by the find
// field as the user types (suburb or postcode). A main window of the
// App's registry: the full menu bar, its place kept under "wPostcodes", closed
// by "Close" (its button or the File menu) and deleted then.
class wPostcodeList : public DocumentWindow
{
    Q_OBJECT
public:
    explicit wPostcodeList(ZRDataSource& data, QWidget* parent = nullptr);

    // Fills the state menu once there are postcodes, choosing the
    // representative's state (RepState) when the list has it.
    void UpdateStates();
    // Lists the postcodes of the chosen state (all for "All"), by state and suburb.
    void UpdateList();
    // After an import: the states and the list afresh.
    void Refresh();

    // The state chosen in mStateSelect; empty for all states.
    QString selectedState() const;

    enum Column {
        IdColumn = PostcodeListModel::IdColumn,
        PcodeColumn = PostcodeListModel::PcodeColumn,
        SuburbColumn = PostcodeListModel::SuburbColumn,
        StateColumn = PostcodeListModel::StateColumn,
        CommentsColumn = PostcodeListModel::CommentsColumn
    };

    // What the list shows (after the find field's filter).
    QAbstractItemModel* shownRows() const { return m_Found; }

    bool m_StatesUpdated = false;

    QTreeView* lbPostcodes;
    QComboBox* mStateSelect;
    QLineEdit* eFind;
    QLabel* stEmpty; // "No postcodes yet — click Import"
    QPushButton* bImport;
    QPushButton* bHelp;
    QPushButton* bClose;

private:
    ZRDataSource& m_Data;
    PostcodeListModel* m_Rows;
    PostcodeFindFilter* m_Found;
};
