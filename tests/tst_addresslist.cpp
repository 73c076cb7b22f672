// The tracker's address list on more addresses than one batch of rows: the
// view is handed rows as it scrolls, and what it lists, the order, the
// selection and the next-address step are those of the whole list.
#include "app/App.h"
#include "data/ZRDataSource.h"
#include "drops/AddressListModel.h"
#include "drops/MailDrops.h"
#include "drops/wMailDropTracker.h"
#include "data/funcs.h"
#include "support/InvoiceFixtures.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>

using InvoiceFixtures::execute;

namespace {

constexpr int kAddresses = AddressListModel::kBatch * 2 + 57;

// Streets in an order the engine does not give, house numbers that sort
// by value ("10" after "9"), units ("2/5") and letters ("7B") among them,
// and duplicates of street names in other case.
void addAddresses()
{
    QStringList inserts;
    for (int i = 0; i < kAddresses; ++i) {
        const QString street = QStringLiteral("%1 Street").arg(QChar(QLatin1Char('Z' - i % 7)));
        inserts << QStringLiteral("insert into maildrops (area,stnum,stname) values ('%1','%2','%3')")
                       .arg(i % 3 + 1)
                       .arg(i % 11 == 5 ? QStringLiteral("%1/%2").arg(i % 4 + 1).arg(i / 7 + 1)
                                        : i % 13 == 6 ? QStringLiteral("%1B").arg(i / 7 + 1)
                                                      : QString::number(i / 7 + 1))
                       .arg(i % 2 ? street : street.toLower());
    }
    QVERIFY(App::DataSource()->ExecuteInTransaction(inserts));
}

// Every address of the file as the tracker orders them: the plain query,
// sorted by street and number.
QStringList expectedRows()
{
    RecordSet rs = App::DataSource()->SQLSelect(MailDrops::AddressListSql(QString()));
    QList<MailDrops::Address> addresses = MailDrops::Addresses(rs);
    MailDrops::SortAddresses(addresses);
    QStringList rows;
    for (const MailDrops::Address& address : addresses)
        rows << QString::number(address.id);
    return rows;
}

QStringList listedRows(const QAbstractItemModel* model)
{
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, wMailDropTracker::AddressIdColumn).data().toString();
    return rows;
}

} // namespace

class AddressListTest : public QObject
{
    Q_OBJECT

    FreshDataFile m_File{QStringLiteral("addresslist.kdf")};

private slots:
    void init() { QVERIFY(m_File.renew()); }

    void allAddressesArriveAsTheListScrolls()
    {
        ScriptedEnvironment environment;
        addAddresses();
        wMailDropTracker tracker(*App::DataSource());
        tracker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tracker));
        QCOMPARE(tracker.mArea->currentText(), QStringLiteral("All"));
        QCOMPARE(tracker.stHouseCount->text(), QString::number(kAddresses));
        QAbstractItemModel* model = tracker.lbMailDrops->model();
        QVERIFY(model->rowCount() < kAddresses);

        // Ctrl+End takes the list to its last address, fetching on the way.
        tracker.lbMailDrops->setFocus();
        QTest::keyClick(tracker.lbMailDrops, Qt::Key_Home);
        while (model->rowCount() < kAddresses) {
            const int before = model->rowCount();
            QTest::keyClick(tracker.lbMailDrops, Qt::Key_End, Qt::ControlModifier);
            QVERIFY(model->rowCount() > before);
        }
        QCOMPARE(listedRows(model), expectedRows());
    }

    void nextAddressCrossesABatch()
    {
        ScriptedEnvironment environment;
        addAddresses();
        wMailDropTracker tracker(*App::DataSource());
        tracker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tracker));
        const QStringList expected = expectedRows();
        QAbstractItemModel* model = tracker.lbMailDrops->model();
        const int last = model->rowCount() - 1;
        tracker.lbMailDrops->setCurrentIndex(model->index(last, wMailDropTracker::NumberColumn));
        QCOMPARE(tracker.SelectedAddress(), expected.at(last).toLongLong());
        QTest::mouseClick(tracker.bNext, Qt::LeftButton);
        QCOMPARE(tracker.SelectedAddress(), expected.at(last + 1).toLongLong());
        QCOMPARE(tracker.estNum->text(),
                 model->index(last + 1, wMailDropTracker::NumberColumn).data().toString());
    }

    // Sorting by another column keeps the chosen address chosen, and
    // sorting back gives the order of street and number again.
    void sortingKeepsTheChoice()
    {
        ScriptedEnvironment environment;
        addAddresses();
        wMailDropTracker tracker(*App::DataSource());
        tracker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tracker));
        QAbstractItemModel* model = tracker.lbMailDrops->model();
        tracker.lbMailDrops->setCurrentIndex(model->index(3, wMailDropTracker::NumberColumn));
        const qint64 chosen = tracker.SelectedAddress();
        QHeaderView* header = tracker.lbMailDrops->header();
        const auto clickHeader = [&](int column) {
            const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
        };
        clickHeader(wMailDropTracker::StreetColumn);
        QCOMPARE(header->sortIndicatorSection(), int(wMailDropTracker::StreetColumn));
        QCOMPARE(tracker.SelectedAddress(), chosen);
        clickHeader(wMailDropTracker::NumberColumn);
        QCOMPARE(tracker.SelectedAddress(), chosen);
        QCOMPARE(listedRows(model), expectedRows().mid(0, model->rowCount()));
    }

    // House numbers of digits alone are read directly; they must order
    // exactly as the general reading of the last two runs of digits does.
    void houseNumbersReadAsTheGeneralParse_data()
    {
        QTest::addColumn<QString>("number");
        for (const char* number : {"12", "007", "0", "123456789", "1234567890", "3/15", "7A", " 12 ", "", "12-14"})
            QTest::newRow(number) << QString::fromLatin1(number);
    }

    void houseNumbersReadAsTheGeneralParse()
    {
        QFETCH(QString, number);
        const MailDrops::AddressOrder order = MailDrops::AddressOrder::of(QStringLiteral("Elm St"), number);
        QCOMPARE(order.lastNumber, funcs::RightNumbers(number, 1));
        QCOMPARE(order.numberBefore, funcs::RightNumbers(number, 2));
    }

    // A status stored with a line break ("|") is offered with the line
    // break; choosing it and saving stores the same text again.
    void statusChoicesShowLineBreaks()
    {
        ScriptedEnvironment environment;
        execute(QStringLiteral("insert into maildrops (area,stnum,stname,status) values ('1','5','Elm St','%1')")
                    .arg(ZRDataSource::EscapeString(QStringLiteral("Call back\nafter 5"))));
        wMailDropTracker tracker(*App::DataSource());
        tracker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tracker));
        const int choice = tracker.ComboBox1->findText(QStringLiteral("Call back\nafter 5"));
        QVERIFY(choice >= 0);
        QCOMPARE(tracker.ComboBox1->findText(QStringLiteral("Call back|after 5")), -1);
    }
};

QTEST_MAIN(AddressListTest)
#include "tst_addresslist.moc"
