#pragma once

#include "data/RecordSet.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class ZRDataSource;

// The letterbox drops without any window: the addresses of the areas, the
// drop / collection / order history of each address per campaign, the SQL
// that reads them and the writes that change them (each one transaction).
namespace MailDrops {

// One address of an area.
struct Address
{
    qint64 id = 0;
    QString number; // 12, 3/15, 7A
    QString street;
    QString status;
};

// A status as stored, with its line breaks back: the data source keeps a
// typed line break as "|" (EscapeString).
QString StatusText(const QString& stored);

// The rows of a "select id,stnum,stname,status ..." result.
QList<Address> Addresses(RecordSet& rs);

// Street (ignoring case), then house number by its last group of digits and
// then the group before it (so 2, 10, 3/10). The key is taken once per
// address, not on every comparison.
struct AddressOrder
{
    QString street;
    int lastNumber = 0;
    int numberBefore = 0;

    static AddressOrder of(const QString& street, const QString& number);
    bool operator<(const AddressOrder& other) const;
};
void SortAddresses(QList<Address>& addresses);

// An area number as an SQL literal ('007' stays 007).
QString AreaLiteral(const QString& area);
// Today as SQL date text, in local time.
QString Today();

// The addresses of one area, or of every area when area is empty.
QString AddressListSql(const QString& area);
// The addresses of an area (all when empty) whose status is one of the given
// ones; noStatus adds those without a status. Empty when nothing is asked
// for: there is nothing to list then.
QString FilterSql(const QString& area, const QStringList& statuses, bool noStatus);
// The statuses every list offers first.
QStringList FixedStatuses();

// Where an address stands in one campaign.
enum class CampaignState { NotDropped, Dropped, Collected, Ordered };
// From the address's history row of the campaign (id,dropdate,colldate,
// withorder), or NotDropped when there is none.
CampaignState StateOf(RecordSet& row);
CampaignState ReadState(ZRDataSource& data, qint64 address, int campaign);

struct EventButtons
{
    bool drop = false;
    bool collect = false;
    bool order = false;
};
EventButtons ButtonsFor(CampaignState state);

// One of an address's latest history rows, for the address menu.
struct HistoryEntry
{
    int campaign = 0;
    bool collected = false;
    bool ordered = false;
};
// The address's three latest campaigns, newest first.
QList<HistoryEntry> LatestHistory(ZRDataSource& data, qint64 address);
// The address menu: actions for the current, previous and next campaign in
// that order, groups parted by "-"; "No Action Available" when it is empty.
QStringList AddressMenu(const QList<HistoryEntry>& latest, int current, int previous, int next);

enum class Action { None, Drop, Collect, Order };
struct MenuChoice
{
    Action action = Action::None;
    int campaign = 0;
};
// The action and campaign of an address-menu item ("Collect 2008-03 Brochure").
MenuChoice ParseMenuItem(const QString& item);

// The writes. Each is one transaction; false after a failure, with the
// message to show in *message (untouched when nothing needed doing).
bool AddAddress(ZRDataSource& data, const Address& address, const QString& area, bool withDrop,
                int campaign, QString* message);
bool UpdateAddress(ZRDataSource& data, const Address& address, bool clearStatus, QString* message);
bool DeleteAddress(ZRDataSource& data, qint64 address, QString* message);
bool AddDrop(ZRDataSource& data, qint64 address, int campaign, QString* message);
bool AddCollect(ZRDataSource& data, qint64 address, int campaign, QString* message);
// True when the order was recorded now (the address is then a customer);
// false when there was nothing to record or the write failed (*message set).
bool AddOrder(ZRDataSource& data, qint64 address, int campaign, QString* message);

// The worksheet: the houses of the areas (all when none are given) street
// by street (id, stnum, status, stname), with, per campaign, the campaign
// when a brochure was dropped (else 0) and the collection date (else
// 1905-01-01) as c1, coll1, c2, coll2, ... One statement for every street:
// one per street would read the whole table for each.
QString WorksheetHousesSql(const QStringList& areas, const QList<int>& campaigns);
// Whether a worksheet cell shows a collection date.
bool IsCollected(const QString& colldate);

enum class HistoryChange { RemoveEntry, RemoveCollect, RemoveOrder };
bool ChangeHistory(ZRDataSource& data, qint64 historyId, HistoryChange change);

inline const QString kStatusCustomer = QStringLiteral("Customer");
inline const QString kErrorSavingData = QStringLiteral("There was an error saving the data");
inline const QString kErrorAddingDrop = QStringLiteral("There was an error adding the drop date");
inline const QString kErrorSavingChanges = QStringLiteral("There was an error saving the changes");
inline const QString kErrorRemovingAddress = QStringLiteral("There was an error removing the address");
inline const QString kErrorAddingCollect = QStringLiteral("There was an error adding the collect date");
inline const QString kErrorAddingOrdered = QStringLiteral("There was an error adding ordered");

} // namespace MailDrops
