#pragma once

#include "reports/StyledText.h"

#include <QDate>
#include <QString>

class ZRDataSource;

// The texts the printed customer forms (invoice copies and order forms) share:
// the customer's address block, the representative's details, the legal
// notice with its bold opening, dates as printed, and the "Add to all" and
// "Same to all" rules for delivery notes and messages. Nothing here touches a
// widget, so the rules are tested on their own.
namespace PrintedFormText {

// Name and address on their own lines, then suburb, phones and e-mail, each
// only when not empty; no line break after the last line.
QString AddressBlock(const QString& name, const QString& address, const QString& suburb,
                     const QString& phone1, const QString& phone2, const QString& email);

struct RepContact
{
    QString name, address, suburb, state, postcode, phone1, phone2, email;
};
// The representative's details from the options of the data file.
RepContact RepContactFromOptions(ZRDataSource& data);
// Name; address when given; "suburb state postcode" when a suburb is given;
// both phones; e-mail (no line break after it).
QString RepDetails(const RepContact& rep);

// youOrdered, a line break and cancelNotice, in one size; bold up to and
// including the first two words of the cancellation notice.
StyledText LegalNotice(const QString& youOrdered, const QString& cancelNotice,
                       const QString& font, int size);
int LegalNoticeBoldLength(const QString& youOrdered, const QString& cancelNotice);

// A date as printed on the forms and shown in the lists ("Fri 7 Mar 2008"),
// in the locale's day and month names; empty for no date.
QString AbbreviatedDate(const QDate& date);
// The same from an SQL date or date-time text; empty when it is not one.
QString AbbreviatedDate(const QString& sqlDate);

// "Add to all": the entry without its leading prefix is the text appended to
// every row's notes; the entry then shows the prefix followed by it.
QString AppendedNotes(const QString& entry, const QString& prefix);
// "Same to all": the entry with the prefix put in front when it lacks it.
QString SameMessage(const QString& entry, const QString& prefix);

} // namespace PrintedFormText
