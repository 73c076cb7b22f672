// Postcode import, search, the lookup window, the postcode list and the
// address lookup the forms use, on a real encrypted data file.

#include "app/App.h"
#include "app/CommandDispatch.h"
#include "app/DocumentQueue.h"
#include "app/MenuBars.h"
#include "data/ZRDataSource.h"
#include "data/kovoAccPrefs.h"
#include "data/kovoOptions.h"
#include "postcodes/PostcodeCommands.h"
#include "postcodes/PostcodeLookup.h"
#include "postcodes/Postcodes.h"
#include "postcodes/wPostcodeImport.h"
#include "postcodes/wPostcodeInfo.h"
#include "postcodes/wPostcodeList.h"
#include "postcodes/wSelectPostcode.h"
#include "support/TestData.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/DialogKeys.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Drives the postcode feature end to end under QtTest. Each test gets a fresh App on its own data
// file, plus a ScriptedEnvironment that records the messages, warnings and questions the code
// would show and supplies queued file names, answers and modal handlers. Imports run through
// Postcodes::Importer directly or through wPostcodeImport windows opened by PostcodeCommands, and
// the results are checked by counting rows with SQL. The lookup window wSelectPostcode, the single
// postcode list kept by App and PostcodeLookup on a small address form are then driven by clicks,
// keys and focus events. cleanup closes every window and fails the test if the environment
// recorded anything unexpected.
const int kFixtureRecords = 257; // data lines before the closing note
// Counts the closing note as well, so it is one more than kFixtureRecords. The importer's progress
// reports this as its maximum, which shows the maximum comes from the lines in the file and not
// from the records actually read.
const int kFixtureLines = 258;   // every line after the header

// KOVO_TEST_FIXTURES must be a string literal, because it is joined to the file name by literal
// concatenation inside QStringLiteral.
QString fixture()
{
    return QStringLiteral(KOVO_TEST_FIXTURES "/postcodes.csv");
}

// Returns the first column of the first row as an int, or -1 when the query gives no record set or
// no rows, so a failed query never reads as a count of 0.
int count(const QString& sql)
{
    RecordSet rs = App::DataSource()->SQLSelect(sql);
    return rs && !rs.atEnd() ? static_cast<int>(rs.integer(0)) : -1;
}

QString text(const QString& sql)
{
    RecordSet rs = App::DataSource()->SQLSelect(sql);
    return rs && !rs.atEnd() ? rs.text(0) : QStringLiteral("<none>");
}

int postcodeRows()
{
    return count(QStringLiteral("select count(*) from postcodes"));
}

// Runs one statement in its own transaction and commits it. Setup such as seed rows and triggers
// is therefore on disk before the code under test opens its own transaction. A failure is reported
// with the data source's own error message.
void execute(const QString& sql)
{
    ZRDataSource* data = App::DataSource();
    data->StartTransaction();
    data->SQLExecute(sql);
    QVERIFY2(!data->Error(), qPrintable(data->ErrorMessage()));
    data->Commit();
}

// Collects only visible top-level widgets of type W. Hidden ones, such as a lookup window that was
// created but not shown, or a closed window still waiting for deferred deletion, are left out, so
// counts drop as soon as a window is hidden.
template<class W>
QList<W*> visibleWindows()
{
    QList<W*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<W*>(widget);
        if (window && window->isVisible())
            found << window;
    }
    return found;
}

// Flattens a model into one string per row, with the chosen columns joined by '|', so a whole list
// compares with a QStringList such as "Mount Barker|SA|5251".
QStringList rows(const QAbstractItemModel* model, const QList<int>& columns)
{
    QStringList result;
    for (int i = 0; i < model->rowCount(); ++i) {
        QStringList values;
        for (int column : columns)
            values << model->index(i, column).data().toString();
        result << values.join(QLatin1Char('|'));
    }
    return result;
}

// Does the same for the top-level items of a QTreeWidget, the form the lookup window's list takes.
QStringList rows(const QTreeWidget* list, const QList<int>& columns)
{
    QStringList result;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList values;
        for (int column : columns)
            values << list->topLevelItem(i)->text(column);
        result << values.join(QLatin1Char('|'));
    }
    return result;
}

// The menu bar a window carries itself (not one of a window inside it).
QMenuBar* barOf(QWidget* window)
{
    // findChildren also returns bars that belong to windows nested inside this one; comparing
    // bar->window() keeps only this window's own bar. Returns nullptr when it has none.
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        if (bar->window() == window)
            return bar;
    return nullptr;
}

// Refreshes the bar's item states with MenuBars::EnableMenuItems before reading one, so the answer
// matches the window's state at this moment. An item the bar does not have counts as disabled.
bool itemEnabled(QWidget* window, const char* item)
{
    QMenuBar* bar = barOf(window);
    MenuBars::EnableMenuItems(bar);
    QAction* action = MenuBars::Item(bar, QString::fromLatin1(item));
    return action && action->isEnabled();
}

// Returns the path whether or not the write succeeded. If the file cannot be opened, nothing is
// written and the later import meets a missing or stale file.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// A small address form as the customer and settings windows have one.
struct AddressForm
{
    // Declared first because members are initialised in declaration order: the field initialisers
    // below need this widget to exist as their parent.
    QWidget window;
    QLineEdit* suburb = new QLineEdit(&window);
    QLineEdit* state = new QLineEdit(&window);
    QLineEdit* postcode = new QLineEdit(&window);
    // Not handed to the lookup; it is only another field on the form.
    QLineEdit* other = new QLineEdit(&window);
    // Set in the constructor once the three fields it watches exist.
    PostcodeLookup* lookup;

    AddressForm()
    {
        auto* layout = new QVBoxLayout(&window);
        for (QLineEdit* field : {suburb, state, postcode, other})
            layout->addWidget(field);
        // The lookup is given the suburb, state and postcode fields, and these are the fields
        // fields() reads back.
        lookup = new PostcodeLookup(*App::DataSource(), suburb, state, postcode);
    }
    // The postcode defaults to empty, the state in which the lookup is expected to fill it.
    void fill(const QString& s, const QString& st, const QString& pc = QString())
    {
        suburb->setText(s);
        state->setText(st);
        postcode->setText(pc);
    }
    // Reads back the three fields as "suburb|state|postcode"; for example, "Clarendon||" means the
    // lookup filled nothing.
    QString fields() const
    {
        return suburb->text() + QLatin1Char('|') + state->text() + QLatin1Char('|')
               + postcode->text();
    }
};

} // namespace

// init and cleanup run around every private slot, so each test function starts with an empty data
// file, a new App and a new scripted environment.
class TestPostcodes : public QObject
{
    Q_OBJECT

    TestHome m_Home;
    // Rebuilt for every test on a data file named from m_Run.
    std::unique_ptr<App> m_App;
    // Records what the code would show (messages, warnings, questions, opened URLs) and serves
    // queued file names, yes/no answers and modal handlers. One test resets it so that the real
    // desktop dialogs appear.
    std::unique_ptr<ScriptedEnvironment> m_Env;
    // Gives each test its own data file: postcodes1.kdf, postcodes2.kdf and so on.
    int m_Run = 0;

    // Common setup: loads the fixture and checks that it reports exactly 257 imported records, so
    // later counts can be compared with kFixtureRecords.
    void importFixture()
    {
        Postcodes::Importer importer(App::DataSource());
        QCOMPARE(importer.Import(fixture()), Postcodes::Importer::Result::Imported);
        QCOMPARE(importer.importedCount(), kFixtureRecords);
    }

private slots:
    void init();
    void cleanup();

    // String helpers that need no data file.
    void titleCase_data();
    void titleCase();
    void prefixUpperBound();

    // The importer, its window, and what is kept or replaced on success, failure, cancel and
    // refusal.
    void importsTheFile();
    void importReplacesTheWholeTable();
    void progressMaximumIsTheRecordCount();
    void importCompactsOnlyWhenWorthIt();
    void failingInsertRollsBackToTheOldTable();
    void fileWithoutPostcodesLeavesTheTable_data();
    void fileWithoutPostcodesLeavesTheTable();
    void missingFileIsReportedAsMissing();
    void partialImport_data();
    void partialImport();
    void questionDuringTheImportIsAnswered_data();
    void questionDuringTheImportIsAnswered();
    void valuesThatAreNotPostcodesKeepTheList_data();
    void valuesThatAreNotPostcodesKeepTheList();
    void cancelStopsTheImport();
    void cancelledFileDialogLeavesTheTable();
    void importWindowWithAFile();
    void importWindowAsksForTheFile();
    void importWindowMenus();
    void handedOverFileBringsTheImportForward();
    void importWindowStaysOpenWhileImporting();
    void suburbSearchUsesTheIndex_data();
    void suburbSearchUsesTheIndex();

    // Searching and choosing in the lookup window wSelectPostcode.
    void search_data();
    void search();
    void searchForgetsTheEarlierResult();
    void lookupWindowTyping();
    void lookupWindowSelectRules();
    void lookupWindowDoubleClickAndCancel();

    // The postcode list, its single slot in App, saved window places and the menu bars of the
    // dialogs.
    void listShowsTheRepresentativesState();
    void listStateFilter();
    void listRefreshesAfterAnImport();
    void listFindsAndStartsAtTheTop();
    void listIsASingleWindow();
    void listLeavesTheRegistryWhenClosed_data();
    void listLeavesTheRegistryWhenClosed();
    void windowsKeepTheirPlace_data();
    void windowsKeepTheirPlace();
    void dialogsHaveTheShortBar_data();
    void dialogsHaveTheShortBar();

    // PostcodeLookup filling an address form.
    void lookupSingleMatchFillsTheForm();
    void lookupSeveralMatchesAsksTheUser();
    void lookupSeveralMatchesCancelled();
    void lookupNoMatchLeavesTheForm();
    void lookupRunsWhenTheSuburbIsLeft();
    void shortSuburbClearsThePostcode();

    void informationWindowLink();
};

// The previous App is destroyed before the next is made, and each run takes a new file name, so no
// test sees another's rows, triggers or preferences. The QVERIFY checks that the data file opened.
void TestPostcodes::init()
{
    m_App.reset();
    m_App = makeTestApp(m_Home, QStringLiteral("postcodes%1.kdf").arg(++m_Run));
    QVERIFY(App::DataSource());
    // A new scripted environment for each test, created after the App.
    m_Env = std::make_unique<ScriptedEnvironment>();
}

void TestPostcodes::cleanup()
{
    // Closing every top-level window and then flushing deferred deletes lets windows finish their
    // closing work, such as saving their place, while the App and its data file still exist. Only
    // after that is the App torn down.
    for (QWidget* window : QApplication::topLevelWidgets())
        window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // m_Env can be null here after a test that reset it to use the real dialogs.
    if (m_Env)
        QVERIFY2(m_Env->unexpected.isEmpty(), qPrintable(m_Env->unexpected.join(QLatin1Char('\n'))));
    m_Env.reset();
    m_App.reset();
}

// The rows pin down the casing rules. Words are capitalised. Whole-word abbreviations such as DC,
// MC, BC, LPO, GPO, PO, RAAF and UNSW stay in capitals. Mc is followed by a capital. A letter
// after O' is raised, but one after a possessive ' is not. A letter that follows a digit is
// lowered.
void TestPostcodes::titleCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("capitals") << "MOUNT BARKER" << "Mount Barker";
    QTest::newRow("already title case") << "Glenelg North" << "Glenelg North";
    QTest::newRow("lower case") << "port adelaide" << "Port Adelaide";
    QTest::newRow("O' names") << "O'SULLIVAN BEACH" << "O'Sullivan Beach";
    QTest::newRow("possessive") << "JACOB'S WELL" << "Jacob's Well";
    QTest::newRow("hyphen") << "ST KILDA-EAST" << "St Kilda-East";
    QTest::newRow("brackets") << "SYDNEY (PO BOXES)" << "Sydney (PO Boxes)";
    QTest::newRow("digits") << "3RD AVENUE" << "3rd Avenue";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("Mc possessive") << "MCGRATH'S HILL" << "McGrath's Hill";
    // As a whole word, MC stays in capitals (the mail centre row); at the start of a longer word
    // it becomes Mc followed by a capital.
    QTest::newRow("Mc") << "MCMAHONS CREEK" << "McMahons Creek";
    QTest::newRow("Mc after a word") << "MOUNT MCINTYRE" << "Mount McIntyre";
    QTest::newRow("delivery centre") << "TOOWOOMBA DC" << "Toowoomba DC";
    QTest::newRow("mail centre") << "NORTHERN SUBURBS MC" << "Northern Suburbs MC";
    QTest::newRow("business centre") << "BRISBANE BC" << "Brisbane BC";
    QTest::newRow("licensed post office") << "ALBANY CREEK LPO" << "Albany Creek LPO";
    QTest::newRow("GPO") << "PERTH GPO" << "Perth GPO";
    QTest::newRow("base") << "RAAF BASE EDINBURGH" << "RAAF Base Edinburgh";
    QTest::newRow("university") << "UNSW SYDNEY" << "UNSW Sydney";
    QTest::newRow("saint") << "ST KILDA WEST" << "St Kilda West";
    // Only whole words are abbreviations, so the PO at the start of PORT is cased like any word.
    QTest::newRow("abbreviation inside a word") << "PORT DOCKLANDS" << "Port Docklands";
    // Mac gets no Mc-style treatment: MACLEOD becomes Macleod, not MacLeod.
    QTest::newRow("Mac left alone") << "MACLEOD" << "Macleod";
}

void TestPostcodes::titleCase()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Postcodes::TitleCase(text), expected);
}

// The bound is the smallest string above every string that starts with the prefix, so a search can
// ask for values at or above the prefix and below the bound. The last character is raised by one;
// "zz" becomes "z{" because '{' follows 'z'.
void TestPostcodes::prefixUpperBound()
{
    QCOMPARE(Postcodes::PrefixUpperBound(QStringLiteral("mou")), QStringLiteral("mov"));
    QCOMPARE(Postcodes::PrefixUpperBound(QStringLiteral("o'c")), QStringLiteral("o'd"));
    QCOMPARE(Postcodes::PrefixUpperBound(QStringLiteral("zz")), QStringLiteral("z{"));
    // U+D7FF is followed by the surrogate block, so the next character that can stand alone is
    // U+E000.
    QCOMPARE(Postcodes::PrefixUpperBound(QString(QChar(0xD7FF))), QString(QChar(0xE000)));
    // An empty prefix has no bound and gives an empty string.
    QCOMPARE(Postcodes::PrefixUpperBound(QString()), QString());
    // U+10FFFF is the last code point and cannot be raised, so it is dropped and the character
    // before it is raised instead: "a" followed by it gives "b".
    const char32_t last[] = {U'a', 0x10FFFF};
    QCOMPARE(Postcodes::PrefixUpperBound(QString::fromUcs4(last, 2)), QStringLiteral("b"));
}

void TestPostcodes::importsTheFile()
{
    // Each call records a (value, maximum) pair, so the number of steps and their range can be
    // checked afterwards.
    QList<QPair<int, int>> progress;
    Postcodes::Importer importer(App::DataSource());
    QCOMPARE(importer.Import(fixture(), [&](int value, int maximum) { progress << qMakePair(value, maximum); }),
             Postcodes::Importer::Result::Imported);

    QCOMPARE(postcodeRows(), kFixtureRecords);
    // Reading stopped at the closing note: the line after it is not imported.
    QCOMPARE(count(QStringLiteral("select count(*) from postcodes where pcode='9999'")), 0);
    // Stored localities are title-cased from the capitals in the file.
    QCOMPARE(text(QStringLiteral("select locality from postcodes where pcode='5251'")),
             QStringLiteral("Mount Barker"));
    QCOMPARE(text(QStringLiteral("select locality from postcodes where pcode='5166'")),
             QStringLiteral("O'Sullivan Beach"));
    QCOMPARE(text(QStringLiteral("select state||'/'||comments from postcodes where pcode='5001'")),
             QStringLiteral("SA/GPO Boxes"));
    QCOMPARE(text(QStringLiteral("select pcode from postcodes where locality='Darwin' order by pcode")),
             QStringLiteral("0800")); // leading zero kept: postcodes are text
    // The fixture covers 8 states and territories.
    QCOMPARE(count(QStringLiteral("select count(distinct state) from postcodes")), 8);

    // One step per record, against the number of lines in the file.
    QCOMPARE(progress.size(), kFixtureRecords + 1);
    // The first report comes before any record is read. So 257 records give 258 calls, every one
    // with the maximum 258: each line after the header, the closing note included.
    QCOMPARE(progress.first(), qMakePair(0, kFixtureLines));
    QCOMPARE(progress.last(), qMakePair(kFixtureRecords, kFixtureLines));
    // The import leaves no transaction open behind it.
    QVERIFY(!App::DataSource()->InTransaction());
}

void TestPostcodes::importReplacesTheWholeTable()
{
    // A row that is not in the file must be gone after the import.
    execute(QStringLiteral("insert into postcodes (pcode,locality,state,comments) values "
                           "('1234','Oldtown','SA','')"));
    importFixture();
    // Without the whole table being replaced, the second import would double the rows to 514.
    importFixture(); // twice: still one copy
    QCOMPARE(postcodeRows(), kFixtureRecords);
    QCOMPARE(count(QStringLiteral("select count(*) from postcodes where locality='Oldtown'")), 0);
}

void TestPostcodes::progressMaximumIsTheRecordCount()
{
    // Longer than any fixed maximum could have foreseen (the real file has
    // some 17,000 lines).
    const int records = 13000;
    // The postcode 1000 + i % 9000 stays four digits and repeats: i = 9000 gives 1000 again. The
    // import must therefore accept repeated postcodes, while each suburb name stays distinct.
    QByteArray bytes = "\"Pcode\",\"Locality\",\"State\",\"Comments\"\r\n";
    for (int i = 0; i < records; ++i)
        bytes += "\"" + QByteArray::number(1000 + i % 9000) + "\",\"SUBURB " + QByteArray::number(i)
                 + "\",\"NSW\",\"\"\r\n";
    const QString path = writeFile(m_Home.filePath(QStringLiteral("long.csv")), bytes);

    // lastValue starts at -1, so the first call must bring 0. steady turns false on any skipped or
    // repeated step, or on a value above the maximum.
    int lastValue = -1;
    int maximum = -1;
    bool steady = true;
    Postcodes::Importer importer(App::DataSource());
    QCOMPARE(importer.Import(path,
                             [&](int value, int max) {
                                 steady = steady && value == lastValue + 1 && value <= max;
                                 lastValue = value;
                                 maximum = max;
                             }),
             Postcodes::Importer::Result::Imported);
    QVERIFY(steady);
    // The maximum, the last value and the row count all equal the 13000 records; the header is not
    // counted.
    QCOMPARE(maximum, records);
    QCOMPARE(lastValue, records);
    QCOMPARE(postcodeRows(), records);

    // The window's bar follows it to the end.
    wPostcodeImport* window = PostcodeCommands::ImportPostcodes(*App::DataSource(), path);
    QVERIFY(window);
    QList<int> shown;
    // Records how far the bar is from its maximum at each change; a last entry of 0 means the bar
    // was full at the end.
    connect(window->pbImport, &QProgressBar::valueChanged, window,
            [&](int value) { shown << window->pbImport->maximum() - value; });
    window->biImport->click();
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.last(), 0);

    // A much shorter list afterwards leaves most of the file free: the
    // import compacts it.
    const int pagesBefore = count(QStringLiteral("pragma page_count"));
    importFixture();
    // After 13000 rows are replaced by 257, no free pages remain and the file is less than half
    // its earlier page count, so the import vacuumed.
    QCOMPARE(count(QStringLiteral("pragma freelist_count")), 0);
    QVERIFY(count(QStringLiteral("pragma page_count")) * 2 < pagesBefore);
}

void TestPostcodes::importCompactsOnlyWhenWorthIt()
{
    // Straight after a normal import there is nothing worth reclaiming. Deleting every row frees
    // all of its pages, and WorthVacuuming then says yes.
    importFixture();
    QVERIFY(!Postcodes::Importer::WorthVacuuming(App::DataSource()));
    execute(QStringLiteral("delete from postcodes"));
    QVERIFY(Postcodes::Importer::WorthVacuuming(App::DataSource()));
}

void TestPostcodes::failingInsertRollsBackToTheOldTable()
{
    // Two old rows stand for the table as it was before the import.
    execute(QStringLiteral("insert into postcodes (pcode,locality,state,comments) values "
                           "('1111','Old One','SA','kept'),('2222','Old Two','VIC','kept')"));
    // An insert half-way through the file fails.
    execute(QStringLiteral("create trigger refuse_glenelg before insert on postcodes "
                           "when new.pcode='5045' begin select raise(abort,'refused'); end"));

    // The fixture has a 5045 row, so the trigger aborts an insert part way through the file.
    wPostcodeImport* window = PostcodeCommands::ImportPostcodes(*App::DataSource(), fixture());
    QVERIFY(window);
    QSignalSpy imported(window, &wPostcodeImport::imported);
    window->biImport->click();

    // The user is told once. No imported signal is sent, the window stays open and its progress
    // bar is hidden again.
    QCOMPARE(m_Env->messages, QStringList{QStringLiteral("There was an error importing the data")});
    QCOMPARE(imported.count(), 0);
    QVERIFY(window->isVisible()); // left open to try again
    QVERIFY(!window->pbImport->isVisible());

    // The old table, whole, also after whatever commits next.
    kovoOptions::RepName(*App::DataSource(), QStringLiteral("Commit Something"));
    // RepName above writes and commits through the same data source. Had the failed import's
    // transaction stayed open, its half-built table would have been committed with that write; two
    // old rows here show it was rolled back.
    QCOMPARE(postcodeRows(), 2);
    QCOMPARE(text(QStringLiteral("select group_concat(locality,',') from "
                                 "(select locality from postcodes order by pcode)")),
             QStringLiteral("Old One,Old Two"));
}

void TestPostcodes::fileWithoutPostcodesLeavesTheTable_data()
{
    // Each case gives no usable postcodes: a header only, nothing at all, a header of two columns,
    // or a 70 * 1024 byte value in a data line or in the header.
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray header("\"Pcode\",\"Locality\",\"State\",\"Comments\"\r\n");
    QTest::newRow("header only") << header;
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("too few columns") << QByteArray("Pcode,Locality\n5000,ADELAIDE\n");
    // One huge value: refused before it takes the memory and the data file.
    QTest::newRow("overlong line")
        << header + "\"5000\",\"ADELAIDE\",\"SA\",\"\"\r\n\"5001\",\"" + QByteArray(70 * 1024, 'X')
               + "\",\"SA\",\"\"\r\n";
    QTest::newRow("overlong header") << QByteArray(70 * 1024, 'P') + "\r\n5000,ADELAIDE,SA,\r\n";
}

// The fixture loaded first must still have its 257 rows afterwards. The one message is shown as a
// warning, so messages and warnings hold the same single text.
void TestPostcodes::fileWithoutPostcodesLeavesTheTable()
{
    QFETCH(QByteArray, bytes);
    importFixture();
    const QString path = writeFile(m_Home.filePath(QStringLiteral("bad.csv")), bytes);

    wPostcodeImport* window = PostcodeCommands::ImportPostcodes(*App::DataSource(), path);
    QVERIFY(window);
    window->biImport->click();
    QCOMPARE(m_Env->messages, QStringList{wPostcodeImport::NoPostcodesMessage()});
    QCOMPARE(m_Env->warnings, m_Env->messages);
    QVERIFY(window->isVisible());
    QCOMPARE(postcodeRows(), kFixtureRecords);
}

// A path that does not exist: the window still opens, shows the not-found text both as a message
// and in stiInfo, and disables Import. The importer on its own reports NotFound, and the table is
// untouched.
void TestPostcodes::missingFileIsReportedAsMissing()
{
    importFixture();
    const QString path = m_Home.filePath(QStringLiteral("nothing-here.csv"));
    wPostcodeImport* window = PostcodeCommands::ImportPostcodes(*App::DataSource(), path);
    QVERIFY(window);
    QCOMPARE(m_Env->messages, QStringList{wPostcodeImport::NotFoundMessage(path)});
    QCOMPARE(window->stiInfo->text(), wPostcodeImport::NotFoundMessage(path));
    QVERIFY(!window->biImport->isEnabled());
    Postcodes::Importer importer(App::DataSource());
    QCOMPARE(importer.Import(path), Postcodes::Importer::Result::NotFound);
    QCOMPARE(postcodeRows(), kFixtureRecords);
}

void TestPostcodes::partialImport_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("rows"); // afterwards; -1: the old table

    const QByteArray header("\"Pcode\",\"Locality\",\"State\",\"Comments\"\r\n");
    QByteArray fixtureBytes;
    {
        QFile file(fixture());
        file.open(QIODevice::ReadOnly);
        fixtureBytes = file.readAll();
    }
    // The fixture's closing note, then a ten-value line and an empty line. In importsTheFile the
    // note is the last line and nothing is reported; here a line follows it, so the user is asked.
    const QByteArray afterNote =
        fixtureBytes + "\"9999\",\"NOT IMPORTED\",\"SA\",\"\",\"X\",\"1\",\"ADL\",\"1\",\"X\",\"Delivery Area\"\r\n\r\n";
    // Refused, the old table stays (rows -1). Accepted, the 257 records before the note replace
    // it.
    QTest::newRow("line after the closing note, refused")
        << afterNote << false
        << QStringLiteral("Imported 257 of 259 lines; line 259 has 2 values where the header has 10.") << -1;
    QTest::newRow("line after the closing note, accepted")
        << afterNote << true
        << QStringLiteral("Imported 257 of 259 lines; line 259 has 2 values where the header has 10.")
        << kFixtureRecords;
    // A quoted comma: the second line is wider than the header.
    QByteArray quotedComma = header + "\"5000\",\"ADELAIDE, CITY\",\"SA\",\"\"\r\n";
    for (int i = 0; i < 20; ++i)
        quotedComma += "\"50" + QByteArray::number(10 + i) + "\",\"SUBURB\",\"SA\",\"\"\r\n";
    QTest::newRow("quoted comma on line 2")
        << quotedComma << false
        << QStringLiteral("Imported 0 of 21 lines; line 2 has 5 values where the header has 4.") << -1;
    QByteArray varying = header + "\"5000\",\"ADELAIDE\",\"SA\",\"\"\r\n"
                         + "\"5001\",\"ADELAIDE\",\" CITY\",\"SA\",\"\"\r\n"
                         + "\"5002\",\"ADELAIDE\",\"SA\",\"\"\r\n";
    QTest::newRow("varying widths, accepted")
        << varying << true
        << QStringLiteral("Imported 1 of 3 lines; line 3 has 5 values where the header has 4.") << 1;
}

void TestPostcodes::partialImport()
{
    QFETCH(QByteArray, lines);
    QFETCH(bool, accepted);
    QFETCH(QString, report);
    QFETCH(int, rows);
    importFixture();
    const QString path = writeFile(m_Home.filePath(QStringLiteral("partial.csv")), lines);

    wPostcodeImport* window = PostcodeCommands::ImportPostcodes(*App::DataSource(), path);
    QVERIFY(window);
    QPointer<wPostcodeImport> guard = window;
    // With nothing imported there is nothing to offer, so no question is asked and only a warning
    // is given; otherwise one yes/no answer is queued. For example, "Imported 0 of 21" gives only
    // a warning.
    const bool asked = !report.contains(QLatin1String("Imported 0 "));
    if (asked)
        m_Env->yesNoAnswers.enqueue(accepted);
    QSignalSpy imported(window, &wPostcodeImport::imported);
    window->biImport->click();

    // The question is the report followed by an offer that names the count, taken as the second
    // word of the report: "257" or "1".
    if (asked)
        QCOMPARE(m_Env->questions, QStringList{report + QStringLiteral(
                                                   "\n\nReplace the postcode list with the postcodes of the %1 lines before it?")
                                                   .arg(report.section(QLatin1Char(' '), 1, 1))});
    else
        QCOMPARE(m_Env->warnings, QStringList{report});
    QCOMPARE(imported.count(), accepted ? 1 : 0);
    // When refused, the window stays open with the report in stiInfo, so the user can try again.
    if (!accepted) {
        QVERIFY(guard && guard->isVisible());
        QCOMPARE(window->stiInfo->text(), report);
    }
    QCOMPARE(postcodeRows(), rows < 0 ? kFixtureRecords : rows);
    // Only lines of the header's width give values.
    QCOMPARE(count(QStringLiteral("select count(*) from postcodes where state not in ('NT','NSW','SA','TAS','VIC','QLD','WA','ACT')")), 0);
    // The line after the note is never imported, even when the partial import is accepted.
    QCOMPARE(count(QStringLiteral("select count(*) from postcodes where pcode='9999'")), 0);
}

void TestPostcodes::questionDuringTheImportIsAnswered_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("rows"); // afterwards; -1: the old table
    // Escape answers No and the fixture's 257 rows stay. Return answers Yes, and the one line
    // before the wide one replaces them.
    QTest::newRow("Escape: No") << int(Qt::Key_Escape) << -1;
    QTest::newRow("Return: Yes") << int(Qt::Key_Return) << 1;
}

void TestPostcodes::questionDuringTheImportIsAnswered()
{
    QFETCH(int, key);
    QFETCH(int, rows);
    importFixture();
    const QString path = writeFile(m_Home.filePath(QStringLiteral("wide.csv")),
                                   "\"Pcode\",\"Locality\",\"State\",\"Comments\"\r\n"
                                   "\"5000\",\"ADELAIDE\",\"SA\",\"\"\r\n"
                                   "\"5001\",\"ADELAIDE\",\"SA\",\"GPO\",\"Boxes\"\r\n"
                                   "\"5002\",\"ADELAIDE\",\"SA\",\"\"\r\n");
    m_Env.reset(); // the desktop's own dialogs
    // Without a scripted environment the question is a real modal dialog, so the window must be on
    // screen before DialogKeys can answer it.
    QPointer<wPostcodeImport> window = PostcodeCommands::ImportPostcodes(*App::DataSource(), path);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // The question, then (after Yes) the confirmation, each answered by a key.
    DialogKeys answers(QList<DialogKeys::Answer>{{Qt::Key(key)}, {Qt::Key_Return}});
    // For each dialog shown, records whether the data source was inside a transaction at that
    // moment.
    QList<bool> writing;
    answers.onShown = [&](QWidget*) { writing << App::DataSource()->InTransaction(); };
    QTest::mouseClick(window->biImport, Qt::LeftButton);

    // Every scripted key found a dialog to answer.
    QVERIFY2(answers.unanswered.isEmpty(), qPrintable(answers.unanswered.join(QLatin1Char('\n'))));
    QVERIFY(!answers.texts.isEmpty());
    QCOMPARE(answers.texts.first(),
             QStringLiteral("Imported 1 of 3 lines; line 3 has 5 values where the header has 4.\n\n"
                            "Replace the postcode list with the postcodes of the 1 lines before it?"));
    QCOMPARE(writing.first(), false); // the data file is not held while the user thinks
    QVERIFY(!App::DataSource()->InTransaction());
    QCOMPARE(postcodeRows(), rows < 0 ? kFixtureRecords : rows);
    if (rows < 0) {
        // After No, only the question appeared, and Import stays enabled for another try.
        QCOMPARE(answers.texts.size(), 1);
        QVERIFY(window && window->isVisible());
        QVERIFY(window->biImport->isEnabled());
    } else {
        // After Yes, a second dialog confirms the one imported postcode and the window is deleted
        // later; flushing deferred deletes empties the QPointer.
        QCOMPARE(answers.texts, (QStringList{answers.texts.first(), wPostcodeImport::ImportedMessage(1)}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window);
    }
    // Another writer gets through at once.
    kovoOptions::RepName(*App::DataSource(), QStringLiteral("After The Import"));
    // The write above must not fail on a lock left behind by the import.
    QVERIFY(!App::DataSource()->Error());
}

void TestPostcodes::valuesThatAreNotPostcodesKeepTheList_data()
{
    // Lines of the header's width whose values are not postcodes: a state outside the eight
    // (capitals only) or a postcode that is not four digits. The message names the first bad line
    // and counts the bad ones out of all lines.
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("message");
    const QByteArray header("\"Pcode\",\"Locality\",\"State\",\"Comments\"\r\n");
    // Every row moved one column by a quoted comma, header included.
    QTest::newRow("state moved")
        << QByteArray("\"Pcode\",\"Locality, Name\",\"State\",\"Comments\"\r\n"
                      "\"5000\",\"ADELAIDE\",\" CITY\",\"SA\",\"\"\r\n"
                      "\"5001\",\"ADELAIDE\",\" CITY\",\"SA\",\"GPO Boxes\"\r\n"
                      "\"5006\",\"NORTH ADELAIDE\",\"SA\",\"\",\"\"\r\n")
        << QStringLiteral("Line 2 has the state \" CITY\", which is not an Australian state or territory "
                          "(NSW, VIC, QLD, SA, WA, TAS, NT, ACT). 2 of 3 lines have values that are not "
                          "postcodes; the postcode list was kept.");
    // Lower-case "nsw" is refused in the file, even though the search and the list accept states
    // in lower case.
    QTest::newRow("lower case state")
        << header + "\"2000\",\"SYDNEY\",\"nsw\",\"\"\r\n"
        << QStringLiteral("Line 2 has the state \"nsw\", which is not an Australian state or territory "
                          "(NSW, VIC, QLD, SA, WA, TAS, NT, ACT). 1 of 1 lines have values that are not "
                          "postcodes; the postcode list was kept.");
    // Three digits are refused, not padded; the fixture's Darwin row is stored with its leading
    // zero.
    QTest::newRow("three digits")
        << header + "\"5000\",\"ADELAIDE\",\"SA\",\"\"\r\n\"800\",\"DARWIN\",\"NT\",\"\"\r\n"
        << QStringLiteral("Line 3 has the postcode \"800\", which is not four digits. 1 of 2 lines have "
                          "values that are not postcodes; the postcode list was kept.");
    // The letter O in place of a zero.
    QTest::newRow("letters")
        << header + "\"50O0\",\"ADELAIDE\",\"SA\",\"\"\r\n"
        << QStringLiteral("Line 2 has the postcode \"50O0\", which is not four digits. 1 of 1 lines have "
                          "values that are not postcodes; the postcode list was kept.");
}

void TestPostcodes::valuesThatAreNotPostcodesKeepTheList()
{
    QFETCH(QByteArray, lines);
    QFETCH(QString, message);
    importFixture();
    const QString path = writeFile(m_Home.filePath(QStringLiteral("moved.csv")), lines);
    wPostcodeImport* window = PostcodeCommands::ImportPostcodes(*App::DataSource(), path);
    QVERIFY(window);
    QSignalSpy imported(window, &wPostcodeImport::imported);
    // The key press reaches the default button, so the import runs exactly as it does from a
    // click.
    QTest::keyClick(window, Qt::Key_Return); // Import is the default button
    QCOMPARE(m_Env->warnings, QStringList{message});
    QCOMPARE(window->stiInfo->text(), message);
    QCOMPARE(imported.count(), 0);
    QCOMPARE(postcodeRows(), kFixtureRecords);
    // No question is offered: values that are not postcodes refuse the whole file outright.
    QVERIFY(m_Env->questions.isEmpty());
}

void TestPostcodes::cancelStopsTheImport()
{
    importFixture();
    QByteArray bytes = "\"Pcode\",\"Locality\",\"State\",\"Comments\"\r\n";
    // 5000 records, so the import is still running when the progress reaches 1000.
    for (int i = 0; i < 5000; ++i)
        bytes += "\"" + QByteArray::number(1000 + i) + "\",\"SUBURB\",\"NSW\",\"\"\r\n";
    const QString path = writeFile(m_Home.filePath(QStringLiteral("long.csv")), bytes);
    QPointer<wPostcodeImport> window = PostcodeCommands::ImportPostcodes(*App::DataSource(), path);
    QVERIFY(window);
    bool otherInputHeard = false;
    // A second window; its click must not get through while the import is running.
    QPushButton other;
    connect(&other, &QPushButton::clicked, [&] { otherInputHeard = true; });
    other.show();
    // This runs inside the progress callback, that is, inside the import itself. From 1000 on it
    // clicks the other button and then Cancel.
    connect(window->pbImport, &QProgressBar::valueChanged, window, [&](int value) {
        if (value < 1000)
            return;
        // Input other than Cancel waits; Cancel stops the import.
        QTest::mouseClick(&other, Qt::LeftButton);
        QTest::mouseClick(window->biCancel, Qt::LeftButton);
    });
    QSignalSpy imported(window.data(), &wPostcodeImport::imported);
    // Called directly, ImportData returns false when cancelled. The table keeps the fixture's 257
    // rows and no message is shown.
    QVERIFY(!window->ImportData());
    QCOMPARE(imported.count(), 0);
    QVERIFY(!otherInputHeard);
    QVERIFY(window && window->isVisible());
    QCOMPARE(postcodeRows(), kFixtureRecords);
    QVERIFY(m_Env->messages.isEmpty());
}

void TestPostcodes::cancelledFileDialogLeavesTheTable()
{
    importFixture();
    // An empty name from the open dialog means the user cancelled it.
    m_Env->openFileNames.enqueue(QString()); // the user cancels
    // ImportPostcodes returns nullptr and no import window is left visible once deferred deletes
    // are flushed.
    QCOMPARE(PostcodeCommands::ImportPostcodes(*App::DataSource()), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(visibleWindows<wPostcodeImport>().isEmpty());
    QVERIFY(m_Env->messages.isEmpty());
    QCOMPARE(postcodeRows(), kFixtureRecords);
}

void TestPostcodes::importWindowWithAFile()
{
    // Given a file, the window shows its name and absolute path and enables Import. While the
    // window is open, File Quit is off.
    wPostcodeImport* window = PostcodeCommands::ImportPostcodes(*App::DataSource(), fixture());
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Postcode Import"));
    QCOMPARE(window->stiFileName->text(), QStringLiteral("postcodes.csv"));
    QCOMPARE(window->eiPath->text(), QFileInfo(fixture()).absoluteFilePath());
    QVERIFY(window->biImport->isEnabled());
    QVERIFY(!window->_FileQuit_Enabled());

    QPointer<wPostcodeImport> guard = window;
    QSignalSpy imported(window, &wPostcodeImport::imported);
    // A successful import emits imported with the record count, reports it once and closes the
    // window.
    window->biImport->click();
    QCOMPARE(imported.count(), 1);
    QCOMPARE(imported.first().first().toInt(), kFixtureRecords);
    QCOMPARE(m_Env->messages, QStringList{QStringLiteral("257 postcodes imported.")});
    QVERIFY(!guard || !guard->isVisible()); // done: closed
    QCOMPARE(postcodeRows(), kFixtureRecords);
}

void TestPostcodes::importWindowAsksForTheFile()
{
    // Answers the open dialog that ImportPostcodes shows when no path is given.
    m_Env->openFileNames.enqueue(fixture());
    wPostcodeImport* window = PostcodeCommands::ImportPostcodes(*App::DataSource());
    QVERIFY(window);
    QCOMPARE(window->stiFileName->text(), QStringLiteral("postcodes.csv"));

    // "Select" again and cancel: the window stays with the file it had.
    QPointer<wPostcodeImport> guard = window;
    // The second Select is cancelled, so nothing is imported and the file stays the fixture.
    m_Env->openFileNames.enqueue(QString());
    window->biSelectFile->click();
    QVERIFY(guard && guard->isVisible());
    QCOMPARE(window->stiFileName->text(), QStringLiteral("postcodes.csv"));
    QVERIFY(window->biImport->isEnabled());
    // Choosing a file imports nothing by itself.
    QCOMPARE(postcodeRows(), 0);
    window->close();

    // A fresh window that was never given a file asks when Import is pressed.
    auto* fresh = new wPostcodeImport(*App::DataSource());
    // A window built directly has no file, so ImportData asks for one first; the queued name
    // answers it.
    fresh->show();
    m_Env->openFileNames.enqueue(fixture());
    QVERIFY(fresh->ImportData());
    QCOMPARE(postcodeRows(), kFixtureRecords);
}

void TestPostcodes::importWindowMenus()
{
    QPointer<wPostcodeImport> window = PostcodeCommands::ImportPostcodes(*App::DataSource(), fixture());
    QVERIFY(window);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));

    // In front of the postcode list, the import keeps the program from
    // quitting; the list alone does not.
    wPostcodeList* list = m_App->ShowPostcodes();
    // The list on its own allows Quit.
    QVERIFY(Commands::IsEnabled(list, QStringLiteral("FileQuit")));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(Commands::Frontmost(), window.data());
    // With the import window in front, Quit is off both in its menu and when run as a command. The
    // window and the list both stay.
    QVERIFY(!itemEnabled(window, "FileQuit"));
    QVERIFY(!Commands::Run(Commands::Frontmost(), QStringLiteral("FileQuit")));
    QVERIFY(window && window->isVisible());
    QVERIFY(m_App->m_PostcodeList);

    // File > Close closes it, and nothing is imported.
    QVERIFY(itemEnabled(window, "FileClose"));
    // File Close is allowed and closes the window without importing.
    MenuBars::Item(barOf(window), QStringLiteral("FileClose"))->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
    QCOMPARE(postcodeRows(), 0);
}

void TestPostcodes::handedOverFileBringsTheImportForward()
{
    wPostcodeList* list = m_App->ShowPostcodes();
    list->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(list));

    // Another start of the program hands a postcode file over.
    DocumentQueue documents(m_App.get());
    // setReady is called before add, so the handed-over file is acted on at once. The import
    // window must come in front of the active list.
    documents.setReady();
    documents.add({fixture()});
    QTRY_COMPARE(visibleWindows<wPostcodeImport>().size(), 1);
    wPostcodeImport* window = visibleWindows<wPostcodeImport>().first();
    QTRY_COMPARE(QApplication::activeWindow(), window);
    // Waiting and checking again shows that the import window stays active, rather than being in
    // front only for a moment.
    QTest::qWait(100);
    QCOMPARE(QApplication::activeWindow(), window);
    QCOMPARE(window->eiPath->text(), QFileInfo(fixture()).absoluteFilePath());
}

void TestPostcodes::importWindowStaysOpenWhileImporting()
{
    // Escape is Cancel: the window goes.
    QPointer<wPostcodeImport> cancelled = PostcodeCommands::ImportPostcodes(*App::DataSource(), fixture());
    // Before any import, Escape closes the window and it is deleted later.
    QVERIFY(cancelled);
    QTest::keyClick(cancelled, Qt::Key_Escape);
    QVERIFY(!cancelled || !cancelled->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!cancelled);

    QPointer<wPostcodeImport> window = PostcodeCommands::ImportPostcodes(*App::DataSource(), fixture());
    QVERIFY(window);
    // Every way of closing it, tried half-way through the import.
    QList<bool> closed;
    // At the middle record, 257 / 2 = 128, every way of closing is tried.
    connect(window->pbImport, &QProgressBar::valueChanged, window, [&](int value) {
        if (value != kFixtureRecords / 2)
            return;
        closed << Commands::Run(window, QStringLiteral("FileClose"));
        QTest::keyClick(window, Qt::Key_Escape);
        closed << window->close() << window->isHidden();
    });
    QSignalSpy imported(window.data(), &wPostcodeImport::imported);
    window->biImport->click();

    // Run FileClose returns true, yet afterwards close() still returns false and the window is not
    // hidden. The import runs to the end and all rows arrive.
    QCOMPARE(closed, (QList<bool>{true, false, false}));
    QCOMPARE(imported.count(), 1);
    QCOMPARE(postcodeRows(), kFixtureRecords);
    QVERIFY(!window || !window->isVisible()); // and closed once it is done
}

void TestPostcodes::suburbSearchUsesTheIndex_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("index");
    // Without a state, the search ranges over the locality index; with one, it uses the index on
    // state and locality.
    QTest::newRow("without state") << "" << "postcodes_lower_locality";
    QTest::newRow("with state") << "sa" << "postcodes_state_lower_locality";
}

void TestPostcodes::suburbSearchUsesTheIndex()
{
    QFETCH(QString, state);
    QFETCH(QString, index);
    importFixture();
    // EXPLAIN QUERY PLAN gives one row per step, with the description in the last column.
    RecordSet plan = App::DataSource()->SQLSelect(
        QStringLiteral("explain query plan ") + Postcodes::SearchSQL(QStringLiteral("mount"), state));
    QVERIFY(plan);
    QStringList details;
    for (; !plan.atEnd(); plan.moveNext())
        details << plan.text(plan.columnCount() - 1);
    // A range of the index, not a pass over the table.
    QVERIFY2(details.first().startsWith(QStringLiteral("SEARCH"))
                 && details.first().contains(QStringLiteral("USING INDEX ") + index + QStringLiteral(" (")),
             qPrintable(details.join(QLatin1Char('\n'))));
    // The two bound checks are the range between the prefix and PrefixUpperBound on the indexed
    // expression, not a LIKE over every row.
    QVERIFY2(details.first().contains(QStringLiteral("<expr>>? AND <expr><?")),
             qPrintable(details.join(QLatin1Char('\n'))));
}

void TestPostcodes::search_data()
{
    QTest::addColumn<QString>("suburb");
    QTest::addColumn<QString>("state");
    // The rows are expected in this order. pcode is the postcode taken, kMultiple when several
    // rows match, and empty when none match. canceled is true when nothing came back.
    QTest::addColumn<QStringList>("expected"); // suburb|state|postcode, in list order
    QTest::addColumn<QString>("pcode");
    QTest::addColumn<bool>("canceled");

    // Fewer than three characters do not search at all.
    QTest::newRow("two characters are not searched") << "mo" << "" << QStringList{} << "" << true;
    QTest::newRow("one match is selected")
        << "mount barker" << "SA" << QStringList{"Mount Barker|SA|5251"} << "5251" << false;
    QTest::newRow("state in lower case")
        << "Mount Bark" << "wa" << QStringList{"Mount Barker|WA|6324"} << "6324" << false;
    QTest::newRow("several states")
        << "MOUNT BARK" << "" << QStringList{"Mount Barker|SA|5251", "Mount Barker|WA|6324"}
        << Postcodes::kMultiple << false;
    QTest::newRow("prefix within a state")
        << "glenelg" << "sa"
        << QStringList{"Glenelg|SA|5045", "Glenelg North|SA|5044", "Glenelg South|SA|5045"}
        << Postcodes::kMultiple << false;
    QTest::newRow("apostrophe")
        << "o'sull" << "" << QStringList{"O'Sullivan Beach|SA|5166"} << "5166" << false;
    QTest::newRow("no match") << "Zzyzx" << "" << QStringList{} << "" << true;
    // % and _ are matched as themselves, so neither finds anything here.
    QTest::newRow("wildcards are plain characters") << "mo%" << "" << QStringList{} << "" << true;
    QTest::newRow("underscore too") << "m_unt" << "" << QStringList{} << "" << true;
    // Blanks around the state are trimmed, and its case is ignored.
    QTest::newRow("state blanks ignored")
        << "richmond" << " tas " << QStringList{"Richmond|TAS|7025"} << "7025" << false;
}

void TestPostcodes::search()
{
    QFETCH(QString, suburb);
    QFETCH(QString, state);
    QFETCH(QStringList, expected);
    QFETCH(QString, pcode);
    QFETCH(bool, canceled);

    importFixture();
    wSelectPostcode window(*App::DataSource());
    window.Search(suburb, state);
    QCOMPARE(rows(window.lbPostcodes, {0, 1, 2}), expected);
    QCOMPARE(window.mPcode, pcode);
    QCOMPARE(window.mHasCanceled, canceled);
    // A row counts as selected only when exactly one matched.
    QCOMPARE(window.hasSelectedRow(), expected.size() == 1);
    if (expected.size() == 1)
        QCOMPARE(window.selectedRow().join(QLatin1Char('|')), expected.first());
}

void TestPostcodes::searchForgetsTheEarlierResult()
{
    importFixture();
    wSelectPostcode window(*App::DataSource());
    window.Search(QStringLiteral("hahndorf"), QString());
    QCOMPARE(window.mPcode, QStringLiteral("5245"));
    // A search with no match clears the postcode left by the previous search and counts as
    // cancelled.
    window.Search(QStringLiteral("nowhere"), QString());
    QCOMPARE(window.mPcode, QString());
    QCOMPARE(window.rowCount(), 0);
    QVERIFY(window.mHasCanceled);
}

void TestPostcodes::lookupWindowTyping()
{
    importFixture();
    wSelectPostcode window(*App::DataSource());
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("Select Postcode"));

    // keyClicks types key by key, so every change searches; after "mo" nothing has searched yet.
    QTest::keyClicks(window.eSuburb, QStringLiteral("mo"));
    QCOMPARE(window.rowCount(), 0); // not yet
    QTest::keyClicks(window.eSuburb, QStringLiteral("unt bar"));
    QCOMPARE(rows(window.lbPostcodes, {0, 1, 2}),
             (QStringList{"Mount Barker|SA|5251", "Mount Barker|WA|6324"}));
    QCOMPARE(window.mPcode, Postcodes::kMultiple);
    // The cursor stays at the end of the suburb while the list refreshes.
    QCOMPARE(window.eSuburb->cursorPosition(), window.eSuburb->text().size());

    // Letters only in the state; each change searches again.
    QTest::keyClicks(window.eState, QStringLiteral("w6 -a"));
    // Digits, blanks and the hyphen are dropped from "w6 -a", leaving "wa".
    QCOMPARE(window.eState->text(), QStringLiteral("wa"));
    QCOMPARE(rows(window.lbPostcodes, {0, 1, 2}), QStringList{"Mount Barker|WA|6324"});
    QCOMPARE(window.mPcode, QStringLiteral("6324"));
    // Two backspaces empty the state, and the search across every state brings back both rows.
    QTest::keyClick(window.eState, Qt::Key_Backspace);
    QTest::keyClick(window.eState, Qt::Key_Backspace);
    QCOMPARE(window.rowCount(), 2);
}

void TestPostcodes::lookupWindowSelectRules()
{
    importFixture();
    wSelectPostcode window(*App::DataSource());
    window.Search(QStringLiteral("kensington"), QString());
    window.show();
    QVERIFY(!window.mHasCanceled);
    // The fixture has four Kensingtons.
    QCOMPARE(window.rowCount(), 4);

    // Several rows and none chosen: the window waits for a choice.
    window.bSelect->click();
    QVERIFY(window.isVisible());
    QCOMPARE(window.mPcode, Postcodes::kMultiple);

    // Choosing the third row and pressing Select accepts and hides the window, and takes that
    // row's postcode.
    window.lbPostcodes->setCurrentItem(window.lbPostcodes->topLevelItem(2));
    window.bSelect->click();
    QVERIFY(!window.isVisible());
    QVERIFY(!window.mHasCanceled);
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QCOMPARE(window.mPcode, window.selectedRow().value(wSelectPostcode::PcodeColumn));
    QCOMPARE(window.selectedRow().value(wSelectPostcode::SuburbColumn), QStringLiteral("Kensington"));

    // Exactly one row: it is taken even when the user clicked elsewhere.
    window.Search(QStringLiteral("hahndorf"), QString());
    // The single row is taken even though the selection was cleared.
    window.lbPostcodes->clearSelection();
    window.show();
    window.bSelect->click();
    QVERIFY(!window.isVisible());
    QCOMPARE(window.mPcode, QStringLiteral("5245"));
    QVERIFY(window.hasSelectedRow());
}

void TestPostcodes::lookupWindowDoubleClickAndCancel()
{
    importFixture();
    wSelectPostcode window(*App::DataSource());
    window.Search(QStringLiteral("springfield"), QString());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTreeWidgetItem* tasmania = nullptr;
    // Looks for the Tasmanian Springfield by its state column.
    for (int i = 0; i < window.rowCount(); ++i) {
        if (window.lbPostcodes->topLevelItem(i)->text(1) == QLatin1String("TAS"))
            tasmania = window.lbPostcodes->topLevelItem(i);
    }
    QVERIFY(tasmania);
    const QPoint at = window.lbPostcodes->visualItemRect(tasmania).center();
    // A click selects the row, and then a double-click accepts it in the same way Select does.
    QTest::mouseClick(window.lbPostcodes->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(window.lbPostcodes->viewport(), Qt::LeftButton, {}, at);
    QVERIFY(!window.isVisible());
    QVERIFY(!window.mHasCanceled);
    QCOMPARE(window.mPcode, QStringLiteral("7260"));

    // Cancel and Escape each hide the window and set mHasCanceled.
    window.show();
    QVERIFY(!window.mHasCanceled);
    window.bCancel->click();
    QVERIFY(!window.isVisible());
    QVERIFY(window.mHasCanceled);

    window.show();
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    QVERIFY(window.mHasCanceled);

    // The close box: a cancel, and the window goes.
    QPointer<wSelectPostcode> closed = new wSelectPostcode(*App::DataSource());
    // A window built on the heap, so its deletion after closing can be seen.
    closed->Search(QStringLiteral("springfield"), QString());
    closed->show();
    QSignalSpy closing(closed.data(), &wSelectPostcode::closing);
    QVERIFY(closed->close());
    QCOMPARE(closing.count(), 1);
    QVERIFY(!closed->isVisible());
    QVERIFY(closed->mHasCanceled);
    QCOMPARE(closed->result(), int(QDialog::Rejected));
    // The window closed by its close box deletes itself later.
    QTRY_VERIFY(closed.isNull());
}

void TestPostcodes::listShowsTheRepresentativesState()
{
    importFixture();
    wPostcodeList* list = m_App->ShowPostcodes();
    QVERIFY(list->isVisible());
    QCOMPARE(list->windowTitle(), QStringLiteral("Postcodes"));
    // m_StatesUpdated is set once the state choices have been filled from the table.
    QVERIFY(list->m_StatesUpdated);
    QCOMPARE(list->mStateSelect->currentText(), QStringLiteral("SA")); // RepState's default

    QStringList states;
    for (int i = 0; i < list->mStateSelect->count(); ++i)
        states << list->mStateSelect->itemText(i);
    // "All" comes first, then the states in the table, sorted.
    QCOMPARE(states, (QStringList{"All", "ACT", "NSW", "NT", "QLD", "SA", "TAS", "VIC", "WA"}));

    const int sa = count(QStringLiteral("select count(*) from postcodes where state='SA'"));
    // At first only the representative's state is shown.
    QCOMPARE(list->shownRows()->rowCount(), sa);
    QVERIFY(list->lbPostcodes->isColumnHidden(wPostcodeList::IdColumn));
    QCOMPARE(list->shownRows()->index(0, wPostcodeList::SuburbColumn).data().toString(), QStringLiteral("Aberfoyle Park"));
    const QStringList suburbs = rows(list->shownRows(), {wPostcodeList::SuburbColumn});
    QStringList sorted = suburbs;
    std::sort(sorted.begin(), sorted.end());
    // Suburbs are shown in alphabetical order.
    QCOMPARE(suburbs, sorted);
}

void TestPostcodes::listStateFilter()
{
    importFixture();
    // A representative state stored in lower case still selects "QLD".
    kovoOptions::RepState(*App::DataSource(), QStringLiteral("qld"));
    wPostcodeList* list = m_App->ShowPostcodes();
    QCOMPARE(list->mStateSelect->currentText(), QStringLiteral("QLD"));
    QCOMPARE(list->shownRows()->rowCount(),
             count(QStringLiteral("select count(*) from postcodes where state='QLD'")));

    list->mStateSelect->setCurrentText(QStringLiteral("TAS"));
    // Each row reads "postcode|suburb|state|comments".
    const QStringList tas = rows(list->shownRows(), {wPostcodeList::PcodeColumn, wPostcodeList::SuburbColumn,
                                                     wPostcodeList::StateColumn, wPostcodeList::CommentsColumn});
    QCOMPARE(tas.size(), count(QStringLiteral("select count(*) from postcodes where state='TAS'")));
    QVERIFY(tas.contains(QStringLiteral("7001|Hobart|TAS|GPO Boxes")));
    for (const QString& row : tas)
        QVERIFY2(row.contains(QStringLiteral("|TAS|")), qPrintable(row));

    list->mStateSelect->setCurrentText(QStringLiteral("All"));
    QCOMPARE(list->shownRows()->rowCount(), kFixtureRecords);
    const QStringList states = rows(list->shownRows(), {wPostcodeList::StateColumn});
    QCOMPARE(states.first(), QStringLiteral("ACT")); // by state, then suburb
    QCOMPARE(states.last(), QStringLiteral("WA"));

    // A representative whose state is not in the list sees all of them.
    list->close();
    // Flushing deletions means the next ShowPostcodes builds a new list, which reads the new
    // RepState.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    kovoOptions::RepState(*App::DataSource(), QStringLiteral("XYZ"));
    list = m_App->ShowPostcodes();
    QCOMPARE(list->mStateSelect->currentText(), QStringLiteral("All"));
    QCOMPARE(list->shownRows()->rowCount(), kFixtureRecords);
}

void TestPostcodes::listRefreshesAfterAnImport()
{
    wPostcodeList* list = m_App->ShowPostcodes();
    QVERIFY(!list->m_StatesUpdated); // nothing imported yet
    // With an empty table, the state box has a single choice and there are no rows.
    QCOMPARE(list->mStateSelect->count(), 1);
    QCOMPARE(list->shownRows()->rowCount(), 0);

    // The list's own Import button: file dialog, import window, import.
    m_Env->openFileNames.enqueue(fixture());
    // The button opens the file dialog and then an import window, whose Import still has to be
    // pressed.
    list->bImport->click();
    const QList<wPostcodeImport*> imports = visibleWindows<wPostcodeImport>();
    QCOMPARE(imports.size(), 1);
    imports.first()->biImport->click();

    // The list heard about the import: its states are filled and SA is chosen.
    QVERIFY(list->m_StatesUpdated);
    QCOMPARE(list->mStateSelect->currentText(), QStringLiteral("SA"));
    QCOMPARE(list->shownRows()->rowCount(),
             count(QStringLiteral("select count(*) from postcodes where state='SA'")));

    // Importing again keeps the state the user chose.
    list->mStateSelect->setCurrentText(QStringLiteral("NT"));
    // A second import keeps the user's NT choice; the fixture has 8 NT rows.
    PostcodeCommands::ImportPostcodes(*App::DataSource(), fixture())->biImport->click();
    QCOMPARE(list->mStateSelect->currentText(), QStringLiteral("NT"));
    QCOMPARE(list->shownRows()->rowCount(), 8);
}

void TestPostcodes::listFindsAndStartsAtTheTop()
{
    // Empty: a hint instead of an empty list.
    wPostcodeList* list = m_App->ShowPostcodes();
    // With an empty table, a hint is shown in place of the list.
    QVERIFY(list->stEmpty->isVisible());
    QCOMPARE(list->stEmpty->text(), QStringLiteral("No postcodes yet \u2014 click Import"));
    QVERIFY(!list->lbPostcodes->isVisible());

    importFixture();
    // importFixture goes around every window, so the list is refreshed by hand.
    list->Refresh();
    QVERIFY(!list->stEmpty->isVisible());
    QVERIFY(list->lbPostcodes->isVisible());
    list->mStateSelect->setCurrentText(QStringLiteral("All"));
    QVERIFY(list->lbPostcodes->isColumnHidden(wPostcodeList::IdColumn));

    // Another choice of "Show" starts at the top of its list.
    list->lbPostcodes->scrollToBottom();
    // There must have been room to scroll, or the check below would prove nothing.
    QVERIFY(list->lbPostcodes->verticalScrollBar()->value() > 0);
    list->mStateSelect->setCurrentText(QStringLiteral("NSW"));
    QCOMPARE(list->lbPostcodes->verticalScrollBar()->value(), 0);

    // The find field narrows the list as the user types: suburb (any case,
    // anywhere in the name) or the start of a postcode.
    list->mStateSelect->setCurrentText(QStringLiteral("All"));
    // Typing "hob" keeps the suburbs that contain it anywhere, in any case.
    QTest::keyClicks(list->eFind, QStringLiteral("hob"));
    const QStringList found = rows(list->shownRows(), {wPostcodeList::SuburbColumn});
    QVERIFY(!found.isEmpty());
    for (const QString& suburb : found)
        QVERIFY2(suburb.contains(QStringLiteral("hob"), Qt::CaseInsensitive), qPrintable(suburb));
    QCOMPARE(found.size(), count(QStringLiteral("select count(*) from postcodes where lower(locality) like '%hob%'")));
    // Digits match the start of the postcode.
    list->eFind->setText(QStringLiteral("700"));
    QCOMPARE(list->shownRows()->rowCount(), count(QStringLiteral("select count(*) from postcodes where pcode like '700%'")));
    // An empty find field shows everything again, with "All" still chosen.
    list->eFind->clear();
    QCOMPARE(list->shownRows()->rowCount(), kFixtureRecords);
}

void TestPostcodes::listIsASingleWindow()
{
    wPostcodeList* first = m_App->ShowPostcodes();
    // ShowPostcodes hands back the list that is already open instead of making another.
    QCOMPARE(m_App->ShowPostcodes(), first);
    QCOMPARE(visibleWindows<wPostcodeList>().size(), 1);

    QSignalSpy closing(first, &wPostcodeList::closing);
    first->bClose->click();
    QCOMPARE(closing.count(), 1);
    // Closing, it leaves the registry at once and is never handed out again.
    wPostcodeList* second = m_App->ShowPostcodes();
    // The closed list is replaced by a new one, while the old one is deleted later; QTRY waits for
    // that.
    QVERIFY(second != first);
    QTRY_VERIFY(visibleWindows<wPostcodeList>().size() == 1);

    // ClosePostcodes empties m_PostcodeList, and the list goes once its deletion has run.
    m_App->ClosePostcodes();
    QVERIFY(!m_App->m_PostcodeList);
    QTRY_VERIFY(visibleWindows<wPostcodeList>().isEmpty());

    // The lookup window: one, created hidden.
    wSelectPostcode* lookup = m_App->SelectPostcode(*App::DataSource());
    QVERIFY(!lookup->isVisible());
    QCOMPARE(m_App->SelectPostcode(*App::DataSource()), lookup);
    // CloseSelectPostcode empties m_PostcodeSearch, and the next call makes a new lookup window.
    m_App->CloseSelectPostcode();
    QVERIFY(!m_App->m_PostcodeSearch);
    QVERIFY(m_App->SelectPostcode(*App::DataSource()) != nullptr);
}

void TestPostcodes::listLeavesTheRegistryWhenClosed_data()
{
    // Four ways of closing the list must all end the same way.
    QTest::addColumn<QString>("how");
    QTest::newRow("File menu") << "menu";
    QTest::newRow("File Close command") << "command";
    QTest::newRow("Close button") << "button";
    QTest::newRow("close box") << "close box";
}

void TestPostcodes::listLeavesTheRegistryWhenClosed()
{
    QFETCH(QString, how);
    // The spy starts before the list opens; the checks expect one signal for each open and close
    // of the list.
    QSignalSpy changed(m_App.get(), &App::openWindowsChanged);
    QPointer<wPostcodeList> list = m_App->ShowPostcodes();
    QCOMPARE(m_App->m_PostcodeList, list);
    // The list carries the full bar "MenuBar1", while dialogs carry "Minimal"; it allows both
    // Close and Quit.
    QCOMPARE(barOf(list)->objectName(), QStringLiteral("MenuBar1"));
    QVERIFY(itemEnabled(list, "FileClose"));
    QVERIFY(itemEnabled(list, "FileQuit"));

    if (how == QLatin1String("menu"))
        MenuBars::Item(barOf(list), QStringLiteral("FileClose"))->trigger();
    else if (how == QLatin1String("command"))
        QVERIFY(Commands::Run(list, QStringLiteral("FileClose")));
    else if (how == QLatin1String("button"))
        list->bClose->click();
    else
        QVERIFY(list->close());

    // The slot is empty at once, before the window is even deleted.
    QVERIFY(list);
    QVERIFY(!list->isVisible());
    QVERIFY(!m_App->m_PostcodeList);
    QCOMPARE(changed.count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!list);

    // The next "Postcodes" opens a new list, which the App closes on quitting.
    QVERIFY(Commands::Run(nullptr, QStringLiteral("DataPostcodes")));
    // Run with no target window, the DataPostcodes command opened a new list into the App's slot.
    QPointer<wPostcodeList> second = m_App->m_PostcodeList;
    QVERIFY(second && second->isVisible());
    m_App->ClosePostcodes();
    QVERIFY(!m_App->m_PostcodeList);
    QVERIFY(!second || !second->isVisible());
    QCOMPARE(changed.count(), 2);
}

void TestPostcodes::windowsKeepTheirPlace_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("postcode list") << "wPostcodes";
    QTest::newRow("import window") << "wPostcodeImport";
}

void TestPostcodes::windowsKeepTheirPlace()
{
    QFETCH(QString, key);
    // Opens the window kept under this preference key: the list for "wPostcodes", the import
    // window for the other.
    const auto open = [&]() -> QWidget* {
        if (key == QLatin1String("wPostcodes"))
            return m_App->ShowPostcodes();
        return PostcodeCommands::ImportPostcodes(*App::DataSource(), fixture());
    };
    kovoAccPrefs& prefs = App::Prefs();
    // Traced through the check below, the four preferences give the geometry: pwl 140 as x, pwt
    // 130 as y, pww 610 as width and pwh 400 as height, making QRect(140, 130, 610, 400).
    prefs.WinSetPref(key, QStringLiteral("pwt"), QStringLiteral("130"));
    prefs.WinSetPref(key, QStringLiteral("pwl"), QStringLiteral("140"));
    prefs.WinSetPref(key, QStringLiteral("pwh"), QStringLiteral("400"));
    prefs.WinSetPref(key, QStringLiteral("pww"), QStringLiteral("610"));

    QPointer<QWidget> window = open();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->geometry(), QRect(140, 130, 610, 400));

    // The window is moved and resized; the new place must be stored by the time its deletion has
    // run.
    window->setGeometry(150, 160, 650, 420);
    window->close(); // a pending save is written when the window goes
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
    QCOMPARE(prefs.WinGetPref(key, QStringLiteral("pww")), QStringLiteral("650"));
    QCOMPARE(prefs.WinGetPref(key, QStringLiteral("pwh")), QStringLiteral("420"));

    // Opened again, it is where it was left.
    window = open();
    QVERIFY(window);
    // The second window opens where the first was left.
    QCOMPARE(window->geometry(), QRect(150, 160, 650, 420));
}

void TestPostcodes::dialogsHaveTheShortBar_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("quitAllowed");
    QTest::addColumn<bool>("closeAnswered");
    // The import window refuses Quit but answers Close; the lookup and information windows allow
    // Quit and leave Close off.
    QTest::newRow("import") << "import" << false << true;
    QTest::newRow("lookup") << "lookup" << true << false;
    QTest::newRow("information") << "information" << true << false;
}

void TestPostcodes::dialogsHaveTheShortBar()
{
    QFETCH(QString, window);
    QFETCH(bool, quitAllowed);
    QFETCH(bool, closeAnswered);
    QDialog* dialog = nullptr;
    if (window == QLatin1String("import"))
        dialog = PostcodeCommands::ImportPostcodes(*App::DataSource(), fixture());
    else if (window == QLatin1String("lookup"))
        dialog = m_App->SelectPostcode(*App::DataSource());
    else
        dialog = new wPostcodeInfo;
    QVERIFY(dialog);
    dialog->show();

    QMenuBar* bar = barOf(dialog);
    QVERIFY(bar);
    QCOMPARE(bar->objectName(), QStringLiteral("Minimal"));
    // The bar is the layout's menu bar, not a widget inside the dialog.
    QCOMPARE(dialog->layout()->menuBar(), bar); // above the dialog's own controls
    // The short bar has no DataPostcodes item.
    QVERIFY(!MenuBars::Item(bar, QStringLiteral("DataPostcodes")));
    QCOMPARE(itemEnabled(dialog, "FileQuit"), quitAllowed);
    QCOMPARE(Commands::IsEnabled(dialog, QStringLiteral("FileQuit")), quitAllowed);
    QCOMPARE(itemEnabled(dialog, "FileClose"), closeAnswered);
    // Help Manual is on in each dialog.
    QVERIFY(itemEnabled(dialog, "HelpManual"));
}

void TestPostcodes::lookupSingleMatchFillsTheForm()
{
    importFixture();
    AddressForm form;
    form.fill(QStringLiteral("mount barker"), QStringLiteral("sa"));
    QSignalSpy filled(form.lookup, &PostcodeLookup::filled);
    // One match fills the form without asking and returns true.
    QVERIFY(form.lookup->FindPcode());
    // As stored: suburb in title case, state in capitals. No window shown.
    QCOMPARE(form.fields(), QStringLiteral("Mount Barker|SA|5251"));
    QCOMPARE(filled.count(), 1);
    // Each filled field ends with its cursor at the end of the text.
    for (QLineEdit* field : {form.suburb, form.state, form.postcode})
        QCOMPARE(field->cursorPosition(), field->text().size());
}

void TestPostcodes::lookupSeveralMatchesAsksTheUser()
{
    importFixture();
    AddressForm form;
    form.window.show();
    form.fill(QStringLiteral("mount bar"), QString());

    QString shownSuburb;
    int shownRows = 0;
    // The handler stands in for the modal run of the dialog. It rejects anything that is not a
    // lookup window, picks the WA row, presses Select and returns the dialog's own result.
    m_Env->modalHandlers.enqueue([&](QDialog* dialog) {
        auto* lookup = qobject_cast<wSelectPostcode*>(dialog);
        if (!lookup)
            return int(QDialog::Rejected);
        shownSuburb = lookup->eSuburb->text();
        shownRows = lookup->rowCount();
        for (int i = 0; i < lookup->rowCount(); ++i) {
            if (lookup->lbPostcodes->topLevelItem(i)->text(1) == QLatin1String("WA"))
                lookup->lbPostcodes->setCurrentItem(lookup->lbPostcodes->topLevelItem(i));
        }
        lookup->bSelect->click();
        return lookup->result();
    });
    QVERIFY(form.lookup->FindPcode());
    // The handler was used, so the lookup was shown as a modal dialog.
    QVERIFY(m_Env->modalHandlers.isEmpty());
    // The lookup window starts with the form's suburb exactly as it was typed.
    QCOMPARE(shownSuburb, QStringLiteral("mount bar"));
    QCOMPARE(shownRows, 2);
    // The WA choice reaches the form in its stored casing.
    QCOMPARE(form.fields(), QStringLiteral("Mount Barker|WA|6324"));
    QVERIFY(form.window.isVisible());
}

void TestPostcodes::lookupSeveralMatchesCancelled()
{
    importFixture();
    AddressForm form;
    form.fill(QStringLiteral("Clarendon"), QString());
    // A row is chosen before Cancel, and that choice must not count.
    m_Env->modalHandlers.enqueue([](QDialog* dialog) {
        auto* lookup = qobject_cast<wSelectPostcode*>(dialog);
        lookup->lbPostcodes->setCurrentItem(lookup->lbPostcodes->topLevelItem(0));
        lookup->bCancel->click();
        return lookup->result();
    });
    QVERIFY(!form.lookup->FindPcode());
    // A cancelled lookup returns false and leaves the form as it was.
    QCOMPARE(form.fields(), QStringLiteral("Clarendon||"));

    // Closed with its close box instead: the same, and the next lookup gets a
    // new window.
    m_Env->modalHandlers.enqueue([](QDialog* dialog) {
        dialog->close();
        return int(QDialog::Rejected);
    });
    // LookupWindow, called before the lookup, gives the window that is about to be used; the
    // QPointer watches whether it is deleted.
    QPointer<wSelectPostcode> first = PostcodeCommands::LookupWindow(*App::DataSource());
    QVERIFY(!form.lookup->FindPcode());
    QCOMPARE(form.fields(), QStringLiteral("Clarendon||"));
    // Closed by its close box, the window is deleted, and the next LookupWindow builds another.
    QTRY_VERIFY(first.isNull());
    QVERIFY(PostcodeCommands::LookupWindow(*App::DataSource()));
}

void TestPostcodes::lookupNoMatchLeavesTheForm()
{
    importFixture();
    AddressForm form;
    // A suburb found before must not leave its postcode behind.
    form.fill(QStringLiteral("hahndorf"), QStringLiteral("SA"));
    // The first lookup fills a postcode that the second must clear.
    QVERIFY(form.lookup->FindPcode());
    QCOMPARE(form.fields(), QStringLiteral("Hahndorf|SA|5245"));

    form.fill(QStringLiteral("Nowhereville"), QStringLiteral("SA"));
    QPointer<wSelectPostcode> lookup = PostcodeCommands::LookupWindow(*App::DataSource());
    // No match clears the postcode left from before, returns false, and closes the lookup window.
    QVERIFY(!form.lookup->FindPcode());
    QCOMPARE(form.fields(), QStringLiteral("Nowhereville|SA|"));
    QTRY_VERIFY(lookup.isNull()); // the lookup window was closed
}

void TestPostcodes::lookupRunsWhenTheSuburbIsLeft()
{
    importFixture();
    AddressForm form;
    form.fill(QStringLiteral("glenelg n"), QStringLiteral("SA"));
    // A Tab focus-out from the suburb starts the lookup. QTRY_COMPARE allows for the lookup
    // running after the event returns.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(form.suburb, &leave);
    QTRY_COMPARE(form.fields(), QStringLiteral("Glenelg North|SA|5044"));

    // Not when the postcode is already there, nor for a context menu.
    form.fill(QStringLiteral("hahndorf"), QStringLiteral("SA"), QStringLiteral("9999"));
    QApplication::sendEvent(form.suburb, &leave);
    // The short wait gives a lookup that would run later the chance to run; an unchanged form then
    // shows that none did.
    QTest::qWait(20);
    QCOMPARE(form.fields(), QStringLiteral("hahndorf|SA|9999"));
    // A focus-out for a popup, such as a context menu, starts no lookup even with the postcode
    // empty.
    QFocusEvent menu(QEvent::FocusOut, Qt::PopupFocusReason);
    form.postcode->clear();
    QApplication::sendEvent(form.suburb, &menu);
    QTest::qWait(20);
    QCOMPARE(form.fields(), QStringLiteral("hahndorf|SA|"));
}

void TestPostcodes::shortSuburbClearsThePostcode()
{
    AddressForm form;
    form.fill(QStringLiteral("Hahndorf"), QStringLiteral("SA"), QStringLiteral("5245"));
    // Text set from code leaves the postcode alone.
    form.suburb->setText(QStringLiteral("Hah"));
    QCOMPARE(form.postcode->text(), QStringLiteral("5245"));
    // A Backspace typed by the user brings the suburb down to two characters and clears the
    // postcode.
    QTest::keyClick(form.suburb, Qt::Key_Backspace);
    QCOMPARE(form.postcode->text(), QString());
}

void TestPostcodes::informationWindowLink()
{
    wPostcodeInfo info;
    QCOMPARE(info.windowTitle(), QStringLiteral("About Postcodes"));
    QVERIFY(info.stInfo->text().contains(QStringLiteral("unzip"), Qt::CaseInsensitive));
    QVERIFY(info.stPostLink->text().contains(wPostcodeInfo::PostcodePage().toString()));
    // Emitting the signal directly stands for a click on the link; the environment records the
    // address it was asked to open.
    emit info.stPostLink->linkActivated(wPostcodeInfo::PostcodePage().toString());
    QCOMPARE(m_Env->openedUrls, QStringList{wPostcodeInfo::PostcodePage().toString()});
    QVERIFY(m_Env->messages.isEmpty());
    // Without a browser the address is shown, to be copied.
    m_Env->urlsOpen = false;
    // With urlsOpen off, the address is shown in a warning that ends with it.
    emit info.stPostLink->linkActivated(wPostcodeInfo::PostcodePage().toString());
    QCOMPARE(m_Env->warnings.size(), 1);
    QVERIFY(m_Env->warnings.first().endsWith(wPostcodeInfo::PostcodePage().toString()));
    // Restored so that the Help buttons below open normally.
    m_Env->urlsOpen = true;

    // "?" of the list and of the import window open it.
    m_App->ShowPostcodes()->bHelp->click();
    // The list's Help button opens one information window; its OK button closes it.
    QCOMPARE(visibleWindows<wPostcodeInfo>().size(), 1);
    visibleWindows<wPostcodeInfo>().first()->bOK->click();
    QTRY_VERIFY(visibleWindows<wPostcodeInfo>().isEmpty());
}

// QTEST_MAIN creates the QApplication and runs each private slot as a test. The .moc include is
// needed because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestPostcodes)
#include "tst_postcodes.moc"
