#pragma once

#include <QObject>
#include <QPointer>

class QLineEdit;
class ZRDataSource;

// Completes an address from the postcode list of data. Attach it to the
// suburb, state and postcode fields of an address form:
//
//     new PostcodeLookup(data, eSuburb, eState, ePostcode);   // owned by eSuburb
//
// From then on:
//  - when the suburb becomes shorter than three characters, the postcode is
//    emptied;
//  - when the suburb field loses the focus with three or more characters and
//    the postcode is empty, FindPcode runs: a single match fills postcode,
//    suburb and state from the list; several matches show the lookup window
//    (wSelectPostcode) modally with the suburb and state filled in, and the
//    row the user picks fills the three fields; no match leaves them as typed.
class PostcodeLookup : public QObject
{
    Q_OBJECT
public:
    PostcodeLookup(ZRDataSource& data, QLineEdit* suburb, QLineEdit* state, QLineEdit* postcode);

    // Looks the suburb up now (what leaving the suburb field does). True when
    // the fields were filled from the list.
    bool FindPcode();

signals:
    // The three fields were filled from the postcode list.
    void filled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void take(const QStringList& row);
    void cursorsToEnd();

    ZRDataSource& m_Data;
    QPointer<QLineEdit> m_Suburb;
    QPointer<QLineEdit> m_State;
    QPointer<QLineEdit> m_Postcode;
    bool m_Busy = false;
    bool m_Pending = false;
};
