/*
 * Keeps the letterbox-drop records: each address of an area and, per campaign, a history row that
 * records the drop, the collection and any order. Statement builders produce the SQL that lists
 * and filters addresses, and the worksheet read, with every text value quoted through the data
 * source's escaping. The writes that change more than one row go through Write, which holds the
 * data source's recursive mutex and one transaction for its whole life, so each check-then-write
 * happens under one lock. Menu text is built by AddressMenu and read back by ParseMenuItem, so the
 * two must agree on word positions.
 */
#include "drops/MailDrops.h"

#include "data/ZRDataSource.h"
#include "data/funcs.h"
#include "data/kovoCommonSQL.h"
#include "data/kovoTexts.h"

#include <QDate>
#include <QMutexLocker>
#include <algorithm>

namespace MailDrops {

namespace {
// The date that the SQL here puts in place of a missing collection date; the literal in
// WorksheetHousesSql and LatestHistory must stay equal to it.
const QString kNoCollection = QStringLiteral("1905-01-01");

// Every text value put into SQL here passes through this, so escaping happens in one place.
QString quoted(const QString& text)
{
    return QLatin1Char('\'') + ZRDataSource::EscapeString(text) + QLatin1Char('\'');
}

// Selects the history row for one address and campaign; the Add* writes expect at most one such
// row.
QString historyRowSql(const QString& columns, qint64 address, int campaign)
{
    return QStringLiteral("select %1 from maildrophistory where mdid=%2 and campaign=%3")
        .arg(columns)
        .arg(address)
        .arg(campaign);
}

// The statements of one write, run in one transaction under the data
// source's lock; the first failure rolls everything back.
class Write
{
public:
    // m_Lock is declared before the flags, so the mutex is taken before StartTransaction runs; a
    // failed start sets m_Failed, so every run is skipped and commit rolls back.
    explicit Write(ZRDataSource& data) : m_Data(data), m_Lock(&data.Mutex())
    {
        m_Data.StartTransaction();
        m_Failed = m_Data.Error();
    }
    // A Write left without commit, through an early return or a failed step, is rolled back here.
    // Members are destroyed after this body runs, so the rollback still happens under the lock.
    ~Write()
    {
        if (!m_Done)
            m_Data.Rollback();
    }

    // False once any statement has failed.
    bool run(const QString& sql)
    {
        // After the first failure, later statements are skipped, so callers may run several and
        // check only commit.
        if (!m_Failed) {
            m_Data.SQLExecute(sql);
            m_Failed = m_Data.Error();
        }
        return !m_Failed;
    }
    bool failed() const { return m_Failed; }
    // A refused commit is a failure like any other.
    bool commit()
    {
        if (!m_Failed) {
            m_Data.Commit();
            m_Failed = m_Data.Error();
        }
        if (m_Failed)
            m_Data.Rollback();
        m_Done = true;
        return !m_Failed;
    }

private:
    ZRDataSource& m_Data;
    QMutexLocker<QRecursiveMutex> m_Lock;
    bool m_Failed = false;
    bool m_Done = false;
};

// Always false, so callers can write return fail(...) or ok || fail(...); a null message is
// allowed.
bool fail(QString* message, const QString& text)
{
    if (message)
        *message = text;
    return false;
}

QString dropSql(qint64 address, int campaign)
{
    return QStringLiteral("insert into maildrophistory (mdid,campaign,dropdate) values (%1,%2,%3)")
        .arg(address)
        .arg(campaign)
        .arg(quoted(Today()));
}
} // namespace

// Works on a copy, for example "a|b" becomes "a" and "b" on two lines.
QString StatusText(const QString& stored)
{
    QString text = stored;
    return text.replace(QLatin1Char('|'), QLatin1Char('\n'));
}

// Columns are read by position: 0 id, 1 number, 2 street, 3 status. A null result gives an empty
// list.
QList<Address> Addresses(RecordSet& rs)
{
    QList<Address> addresses;
    if (!rs)
        return addresses;
    addresses.reserve(rs.recordCount());
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext())
        addresses.append({rs.integer(0), rs.text(1), rs.text(2), StatusText(rs.text(3))});
    return addresses;
}

namespace {
// The last two numbers of a house number made of digits and plain
// separators (12, 3/15, 7A, most of them), read in one pass; false for any
// text the general parse reads otherwise (a point, an exponent, a digit
// of another script, a number too long for an int).
bool plainNumbers(const QString& number, int* last, int* before)
{
    *last = 0;
    *before = 0;
    // Length of the current digit run. A new run moves the previous last number into before, so
    // "3/15" ends with last 15 and before 3, and "7A" with last 7 and before 0.
    int digits = 0;
    for (const QChar c : number) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            if (digits == 0) {
                *before = *last;
                *last = 0;
            }
            // At most nine digits, so last stays below 1,000,000,000 and cannot overflow an int.
            if (++digits > 9)
                return false;
            *last = *last * 10 + (c.unicode() - '0');
        } else if (c == QLatin1Char('.') || c == QLatin1Char('e') || c == QLatin1Char('E') || c.unicode() > 0x7f) {
            return false;
        } else {
            digits = 0;
        }
    }
    return true;
}
} // namespace

AddressOrder AddressOrder::of(const QString& street, const QString& number)
{
    // The fast path; only when it refuses does the general funcs parse run.
    if (int last = 0, before = 0; plainNumbers(number, &last, &before))
        return {street.toCaseFolded(), last, before};
    return {street.toCaseFolded(), funcs::RightNumbers(number, 1), funcs::RightNumbers(number, 2)};
}

// Streets are compared as case-folded text. For equal streets, "10" (10, 0) comes before "3/10"
// (10, 3) because its earlier group is smaller.
bool AddressOrder::operator<(const AddressOrder& other) const
{
    if (const int byStreet = street.compare(other.street); byStreet != 0)
        return byStreet < 0;
    if (lastNumber != other.lastNumber)
        return lastNumber < other.lastNumber;
    return numberBefore < other.numberBefore;
}

// The keys are built once into pairs and the sort is stable, so addresses with equal keys keep
// their input order. The sorted addresses are then copied back in place.
void SortAddresses(QList<Address>& addresses)
{
    QList<std::pair<AddressOrder, Address>> keyed;
    keyed.reserve(addresses.size());
    for (const Address& address : addresses)
        keyed.append({AddressOrder::of(address.street, address.number), address});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (qsizetype i = 0; i < keyed.size(); ++i)
        addresses[i] = keyed.at(i).second;
}

QString AreaLiteral(const QString& area)
{
    return quoted(area);
}

// ISO yyyy-MM-dd text of the local date.
QString Today()
{
    return QDate::currentDate().toString(Qt::ISODate);
}

QString AddressListSql(const QString& area)
{
    if (area.isEmpty())
        return QStringLiteral("select id,stnum,stname,status from maildrops order by stname");
    return QStringLiteral("select id,stnum,stname,status from maildrops where area=%1 order by lower(stname)")
        .arg(AreaLiteral(area));
}

// With statuses {"Customer"}, noStatus and an empty area, this gives "... where (
// status='Customer' or  status is null or status='' ) order by stname". Around the or-terms, the
// parentheses make a given area apply to every term.
QString FilterSql(const QString& area, const QStringList& statuses, bool noStatus)
{
    QStringList terms;
    for (const QString& status : statuses)
        terms << QStringLiteral(" status=") + quoted(status);
    if (noStatus)
        terms << QStringLiteral(" status is null or status=''");
    if (terms.isEmpty())
        return QString();
    const QString where = area.isEmpty() ? QStringLiteral("(")
                                         : QStringLiteral(" area=%1 and (").arg(AreaLiteral(area));
    return QStringLiteral("select id,stnum,stname,status from maildrops where ") + where
           + terms.join(QStringLiteral(" or ")) + QStringLiteral(" ) order by stname");
}

namespace {
QString areaInList(const QStringList& areas)
{
    QStringList literals;
    for (const QString& area : areas)
        literals << AreaLiteral(area);
    return QStringLiteral("area in(") + literals.join(QLatin1Char(',')) + QLatin1Char(')');
}
} // namespace

// Each campaign gets its own left join, mh1, mh2 and so on, so houses without history still
// appear. With campaigns {12, 13}, c1 and coll1 come from the join on campaign 12, and c2 and
// coll2 from the one on 13. Coalesce turns a missing row into 0 and the no-collection date.
QString WorksheetHousesSql(const QStringList& areas, const QList<int>& campaigns)
{
    QString columns = QStringLiteral("select  m.id as id , m.stnum as stnum , m.status as status , m.stname as stname");
    QString joins = QStringLiteral(" from maildrops m");
    for (qsizetype k = 1; k <= campaigns.size(); ++k) {
        const QString mh = QStringLiteral("mh%1").arg(k);
        columns += QStringLiteral(" , coalesce(%1.campaign,0) as c%2 , coalesce(%1.colldate,'1905-01-01') as coll%2")
                       .arg(mh)
                       .arg(k);
        joins += QStringLiteral(" left join maildrophistory %1 on %1.mdid=m.id and %1.campaign=%2")
                     .arg(mh)
                     .arg(campaigns.at(k - 1));
    }
    const QString where = areas.isEmpty() ? QString() : QStringLiteral(" where m.") + areaInList(areas);
    return columns + joins + where + QStringLiteral(" order by m.stname,m.id");
}

// Both an empty text and the placeholder date mean not collected.
bool IsCollected(const QString& colldate)
{
    return !colldate.isEmpty() && colldate != kNoCollection;
}

QStringList FixedStatuses()
{
    return {kStatusCustomer, QStringLiteral("Interest"), QStringLiteral("No Interest"),
            QStringLiteral("No Junk Mail")};
}

// Reads only the first row. With no dropdate the address is NotDropped; a dropdate without
// colldate means Dropped. Otherwise withorder "true" means Ordered and anything else means
// Collected.
CampaignState StateOf(RecordSet& row)
{
    if (!row || row.recordCount() == 0)
        return CampaignState::NotDropped;
    row.moveFirst();
    if (row.text(QStringLiteral("dropdate")).isEmpty())
        return CampaignState::NotDropped;
    if (row.text(QStringLiteral("colldate")).isEmpty())
        return CampaignState::Dropped;
    return row.text(QStringLiteral("withorder")) == QLatin1String("true") ? CampaignState::Ordered
                                                                         : CampaignState::Collected;
}

CampaignState ReadState(ZRDataSource& data, qint64 address, int campaign)
{
    RecordSet row = data.SQLSelect(historyRowSql(QStringLiteral("id,dropdate,colldate,withorder"), address, campaign));
    // A failed read counts as NotDropped.
    if (data.Error())
        return CampaignState::NotDropped;
    return StateOf(row);
}

// Fields are drop, collect, order. Ordered falls through to all false, because nothing is left to
// record.
EventButtons ButtonsFor(CampaignState state)
{
    switch (state) {
    case CampaignState::NotDropped:
        return {true, false, false};
    case CampaignState::Dropped:
        return {false, true, true};
    case CampaignState::Collected:
        return {false, false, true};
    case CampaignState::Ordered:
        break;
    }
    return {};
}

QList<HistoryEntry> LatestHistory(ZRDataSource& data, qint64 address)
{
    // Newest three campaigns. A null colldate comes back as the placeholder date, which makes
    // collected false.
    RecordSet rs = data.SQLSelect(
        QStringLiteral("select mh.campaign as campaign ,coalesce(mh.colldate,'1905-01-01') as colldate "
                       ",mh.withorder as withorder from maildrophistory mh  where mdid=%1"
                       " order by mh.campaign desc limit 3")
            .arg(address));
    QList<HistoryEntry> latest;
    if (data.Error() || !rs)
        return latest;
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext())
        latest.append({static_cast<int>(rs.integer(0)), rs.text(1) != kNoCollection,
                       rs.text(2) == QLatin1String("true")});
    return latest;
}

// Groups run current, previous, then next. A campaign found in latest offers collect and order
// where each is still missing; one not found offers a drop. A "-" follows the first two groups
// only when they are non-empty. The menu is empty only when all three campaigns are found fully
// collected and ordered.
QStringList AddressMenu(const QList<HistoryEntry>& latest, int current, int previous, int next)
{
    using namespace kovoTexts;
    const auto item = [](const QString& action, int campaign) {
        return action + QLatin1Char(' ') + kovoCommonSQL::FormatCampaignID(campaign, 0)
               + QLatin1Char(' ') + kBrochure;
    };
    QStringList menu;
    const int campaigns[] = {current, previous, next};
    for (int group = 0; group < 3; ++group) {
        const int campaign = campaigns[group];
        QStringList items;
        bool found = false;
        for (const HistoryEntry& entry : latest) {
            if (entry.campaign != campaign)
                continue;
            found = true;
            if (!entry.collected)
                items << item(kCollect, campaign);
            if (!entry.ordered)
                items << item(kOrderWith, campaign);
        }
        if (!found)
            items << item(kDrop, campaign);
        menu << items;
        if (group < 2 && !items.isEmpty())
            menu << QStringLiteral("-");
    }
    if (menu.isEmpty())
        menu << kNoActionAvailable;
    return menu;
}

// The campaign is the word after the action text: the second word, or the third for an order item.
// Unknown actions or a campaign that reads as zero or less give Action::None.
MenuChoice ParseMenuItem(const QString& item)
{
    using namespace kovoTexts;
    const QString first = funcs::LeftWords(item, 1);
    MenuChoice choice;
    int words = 2;
    if (first.compare(kDrop, Qt::CaseInsensitive) == 0) {
        choice.action = Action::Drop;
    } else if (first.compare(kCollect, Qt::CaseInsensitive) == 0) {
        choice.action = Action::Collect;
    } else if (first.compare(funcs::LeftWords(kOrderWith, 1), Qt::CaseInsensitive) == 0) {
        choice.action = Action::Order;
        words = 3;
    } else {
        return {};
    }
    choice.campaign = kovoCommonSQL::UnFormatCampaignID(funcs::RightWords(funcs::LeftWords(item, words), 1));
    if (choice.campaign <= 0)
        return {};
    return choice;
}

// The status column is named only when a status is given, so an empty status inserts no status
// value.
bool AddAddress(ZRDataSource& data, const Address& address, const QString& area, bool withDrop,
                int campaign, QString* message)
{
    const bool hasStatus = !address.status.isEmpty();
    QString sql = QStringLiteral("insert into maildrops (area,stnum,stname") + (hasStatus ? QStringLiteral(",status") : QString())
                  + QStringLiteral(") values (") + AreaLiteral(area) + QLatin1Char(',') + quoted(address.number)
                  + QLatin1Char(',') + quoted(address.street)
                  + (hasStatus ? QLatin1Char(',') + quoted(address.status) : QString()) + QLatin1Char(')');
    // The insert, the new id and the drop row share one lock and transaction, so a failed drop
    // also undoes the new address.
    Write write(data);
    if (!write.run(sql))
        return fail(message, kErrorSavingData);
    if (withDrop) {
        // The new row's id, read inside the same transaction and lock.
        const qint64 id = data.LastInsertedID();
        if (data.Error() || id <= 0 || !write.run(dropSql(id, campaign)))
            return fail(message, kErrorAddingDrop); // the write rolls back
    }
    return write.commit() || fail(message, kErrorSavingData);
}

// An empty status leaves the stored one as it is, unless clearStatus sets it to null.
bool UpdateAddress(ZRDataSource& data, const Address& address, bool clearStatus, QString* message)
{
    QString sql = QStringLiteral("update maildrops set stnum=%1, stname=%2")
                      .arg(quoted(address.number), quoted(address.street));
    if (!address.status.isEmpty())
        sql += QStringLiteral(", status=") + quoted(address.status);
    else if (clearStatus)
        sql += QStringLiteral(", status=null");
    sql += QStringLiteral(" where id=%1").arg(address.id);
    return data.ExecuteInTransaction({sql}) || fail(message, kErrorSavingChanges);
}

bool DeleteAddress(ZRDataSource& data, qint64 address, QString* message)
{
    // The schema's trigger takes the address's history with it.
    return data.ExecuteInTransaction({QStringLiteral("delete from maildrops where id=%1").arg(address)})
           || fail(message, kErrorRemovingAddress);
}

// The Write is opened before the check, so no other writer on this data source can add the row
// between the select and the insert.
bool AddDrop(ZRDataSource& data, qint64 address, int campaign, QString* message)
{
    Write write(data);
    RecordSet rs = data.SQLSelect(historyRowSql(QStringLiteral("id"), address, campaign));
    if (data.Error())
        return fail(message, kErrorAddingDrop);
    // Nothing is written; the Write's destructor rolls back the empty transaction and the message
    // is left alone.
    if (rs && rs.recordCount() > 0)
        return true; // one history row per address and campaign
    if (!write.run(dropSql(address, campaign)) || !write.commit())
        return fail(message, kErrorAddingDrop);
    return true;
}

bool AddCollect(ZRDataSource& data, qint64 address, int campaign, QString* message)
{
    Write write(data);
    RecordSet rs = data.SQLSelect(historyRowSql(QStringLiteral("id,colldate"), address, campaign));
    if (data.Error())
        return fail(message, kErrorAddingCollect);
    // A missing history row or an existing collection date means there is nothing to do, and true
    // is returned.
    if (!rs || rs.recordCount() == 0 || !rs.text(1).isEmpty())
        return true;
    const QString sql = QStringLiteral("update maildrophistory set colldate=%1 where id=%2")
                            .arg(quoted(Today()))
                            .arg(rs.integer(0));
    if (!write.run(sql) || !write.commit())
        return fail(message, kErrorAddingCollect);
    return true;
}

// A false return without a message means nothing was recorded: the campaign has no history row, or
// it was already collected with an order.
bool AddOrder(ZRDataSource& data, qint64 address, int campaign, QString* message)
{
    Write write(data);
    RecordSet rs = data.SQLSelect(historyRowSql(QStringLiteral("id,colldate,withorder"), address, campaign));
    if (data.Error())
        return fail(message, kErrorAddingOrdered);
    if (!rs || rs.recordCount() == 0)
        return false;
    const bool collected = !rs.text(1).isEmpty();
    if (collected && rs.text(2) == QLatin1String("true"))
        return false;
    // An order on an uncollected drop also stamps today as its collection date.
    const QString history =
        collected ? QStringLiteral("update maildrophistory set  withorder='true' where id=%1").arg(rs.integer(0))
                  : QStringLiteral("update maildrophistory set  colldate=%1, withorder='true' where id=%2")
                        .arg(quoted(Today()))
                        .arg(rs.integer(0));
    // The order and the address's new status are stored together.
    write.run(history);
    // The results of run are not checked; a failure stops the later statements and makes commit
    // fail.
    write.run(QStringLiteral("update maildrops set status=%1 where id=%2").arg(quoted(kStatusCustomer)).arg(address));
    if (!write.commit())
        return fail(message, kErrorAddingOrdered);
    return true;
}

// sql has one %1, filled with the history id; on failure no message is given, only false.
bool ChangeHistory(ZRDataSource& data, qint64 historyId, HistoryChange change)
{
    QString sql;
    switch (change) {
    case HistoryChange::RemoveEntry:
        sql = QStringLiteral("delete from maildrophistory  where id=%1");
        break;
    case HistoryChange::RemoveCollect:
        sql = QStringLiteral("update maildrophistory set colldate=null  where id=%1");
        break;
    case HistoryChange::RemoveOrder:
        sql = QStringLiteral("update maildrophistory set withorder=null where id=%1");
        break;
    }
    return data.ExecuteInTransaction({sql.arg(historyId)});
}

} // namespace MailDrops
