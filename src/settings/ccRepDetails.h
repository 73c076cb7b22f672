#pragma once

#include <QWidget>

class PostcodeLookup;
class QLineEdit;
class ZRDataSource;

// The representative's details (account number, district, name, address and
// contact details), kept in the options of the data file. Shared by the
// settings window and the start wizard. The address is completed from the
// postcode list when the suburb is left.
class ccRepDetails : public QWidget
{
    Q_OBJECT
public:
    explicit ccRepDetails(ZRDataSource& data, QWidget* parent = nullptr);

    // Placeholders first, then the stored details; false on a database error.
    bool ReadSavedSettings();
    // False, after showing the field's message, when a field cannot be stored.
    bool Validate();
    // Validates, then writes each detail, stopping at the first failure.
    bool SaveSettings();
    // Looks the suburb up in the postcode list now.
    bool FindPcode();

    QLineEdit* eRepNumber;
    QLineEdit* eDistrict;
    QLineEdit* eRepName;
    QLineEdit* eRepAddress;
    QLineEdit* eRepSuburb;
    QLineEdit* eRepState;
    QLineEdit* eRepPostcode;
    QLineEdit* eRepPhone1;
    QLineEdit* eRepPhone2;
    QLineEdit* eRepeMail;

private:
    ZRDataSource& m_Data;
    PostcodeLookup* m_Lookup;
};
