// The user manual: its pages hang together, its pictures are there, every
// menu path it names is in the menus, the viewer finds its way about, and F1
// in each window opens the window's page.
#include "app/App.h"
#include "app/DocumentWindow.h"
#include "settings/HelpPages.h"
#include "settings/wManualViewer.h"
#include "support/InvoiceFixtures.h"
#include "support/ui/AppFixtures.h"
#include "support/ui/ScriptedEnvironment.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QtTest>

using namespace InvoiceFixtures;

namespace {

// The manual's folder, two levels up from the test fixtures folder. KOVO_TEST_FIXTURES is a string
// literal, and the compiler joins it to the relative suffix.
QDir manualFolder()
{
    return QDir(QStringLiteral(KOVO_TEST_FIXTURES "/../../Help"));
}

// Returns the page's text read as UTF-8, or an empty string when the file cannot be opened. A
// missing page then fails a later contains() check instead of stopping the test here.
QString readPage(const QString& page)
{
    QFile file(manualFolder().filePath(page));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Names of the HTML files directly in the manual folder, sorted by name. Subfolders such as images
// are not searched.
QStringList pages()
{
    return manualFolder().entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

// Turns a menu caption into the text the manual writes. Every ampersand is dropped, a trailing
// three-dot "..." is cut and surrounding spaces are trimmed, so "Preferences..." becomes
// "Preferences" and "Cu&t" becomes "Cut". A single-character ellipsis (…) is not removed.
QString plain(QString caption)
{
    caption.remove(QLatin1Char('&'));
    if (caption.endsWith(QLatin1String("...")))
        caption.chop(3);
    return caption.trimmed();
}

// The item at path ("Data > Invoices") in the window's menu bar; null when
// there is none or it is hidden.
QAction* menuItem(QWidget* window, const QStringList& path)
{
    // Only the first menu bar found among the window's children is searched.
    auto* bar = window->findChild<QMenuBar*>();
    if (!bar)
        return nullptr;
    QList<QAction*> actions = bar->actions();
    QAction* found = nullptr;
    // Each step is looked for among the actions of the level reached so far, starting with the
    // bar's top-level menus. The first visible, non-separator action whose plain caption equals
    // the step wins.
    for (const QString& step : path) {
        found = nullptr;
        for (QAction* action : actions) {
            if (action->isVisible() && !action->isSeparator() && plain(action->text()) == step) {
                found = action;
                break;
            }
        }
        if (!found)
            return nullptr;
        // A step with no submenu leaves an empty list, so any further step fails. A path that ends
        // on a menu title returns that menu's own action.
        actions = found->menu() ? found->menu()->actions() : QList<QAction*>();
    }
    return found;
}

// Splits "Data > Invoices" into "Data" and "Invoices". Only the spaced " > " splits, so a ">"
// without spaces around it stays inside its step.
QStringList menuPath(const QString& text)
{
    QStringList path = text.split(QStringLiteral(" > "));
    for (QString& step : path)
        step = step.trimmed();
    return path;
}

// Returns the first visible top-level DocumentWindow of exactly this class that is not closing,
// and whose title matches when a title is given; otherwise null. A subclass does not match,
// because the meta-object's own class name is compared.
DocumentWindow* shownWindow(const char* className, const QString& title)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<DocumentWindow*>(widget);
        if (window && window->isVisible() && !window->isClosing()
            && QByteArray(window->metaObject()->className()) == className
            && (title.isEmpty() || window->windowTitle() == title))
            return window;
    }
    return nullptr;
}

// The file name of the viewer's current source, plus "#fragment" when there is one, for example
// "product-entry.html#bulk". This is the same form the table's page column uses.
QString shownPage(wManualViewer* viewer)
{
    const QUrl source = viewer->viewer()->source();
    QString page = QFileInfo(source.toLocalFile()).fileName();
    if (source.hasFragment())
        page += QLatin1Char('#') + source.fragment();
    return page;
}

// The windows with a page of their own that the menus open: via (a window to
// open first, when the item is in that window's menus), the menu item, the
// window's class (and title, where one class serves two windows) and the page
// F1 opens.
struct Reachable
{
    const char* className;
    // Empty when the item is in the invoices window's menus, since every row starts from that
    // window.
    const char* via;
    const char* menu;
    // Empty matches a window of any title.
    const char* title;
    const char* page;
};

// Each row becomes one data row of f1OpensTheWindowsPage, named by its menu path, and
// everyWindowWithAPageIsReachable collects its class names. wInvoiceDetail is listed twice and
// told apart by title.
const Reachable kReachable[] = {
    {"wCampaignList", "", "Data > Campaigns List", "", "campaigns.html"},
    {"wMailDropTracker", "", "Data > Letterbox Drops", "", "drops.html"},
    {"wCustomer", "", "Data > Customers", "", "customers.html"},
    {"wInvoices", "", "Data > Invoices", "", "orders.html"},
    {"wInvoicePayment", "", "Data > Invoice Payments", "", "payments.html"},
    {"wProducts", "", "Data > Product List", "", "products.html"},
    {"wProductEntry", "", "Data > Product Entry", "", "product-entry.html"},
    {"wProductEntryBulk", "", "Data > Product Entry Bulk", "", "product-entry.html#bulk"},
    {"wProductEntrySpecials", "Data > Product Entry", "Entry > Specials Entry", "", "product-entry.html#specials"},
    {"wPostcodeList", "", "Data > Postcodes", "", "postcodes.html#list"},
    {"wMailDropWorksheet", "", "Reports > Letterbox Drop Worksheet", "", "drops.html#worksheet"},
    {"wCustomersList", "", "Reports > Customer List", "", "customers.html#lists"},
    {"wCustomerOrderForms", "", "Reports > Customer Order Forms", "", "printing.html#order-forms"},
    {"wInvoicePrinting", "", "Reports > Invoice Printing", "", "printing.html"},
    {"wInvoiceDetail", "", "Reports > Invoices Detail", "Invoice Detail", "reports.html#detail"},
    {"wInvoiceSummary", "", "Reports > Invoices Summary", "", "reports.html#summary"},
    {"wInvoiceDetail", "", "Reports > Packing Slips", "Packing Slips", "delivering.html"},
    {"wDeliveryList", "", "Reports > Delivery List", "", "delivering.html#delivery-list"},
    {"wTallySheet", "", "Reports > Tally Sheet", "", "reports.html"},
    {"wDashboard", "", "Reports > Dashboard", "", "dashboard.html"},
    {"wCampaignExchange", "", "File > Export > Campaigns", "", "exchange-files.html#campaigns"},
    {"wProductExchange", "", "File > Export > Products", "", "exchange-files.html#products"},
    {"wManualViewer", "", "Help > Open Manual", "", "index.html"},
};

} // namespace

// Each test function runs between init and cleanup. Every test therefore starts with a renewed
// data file and a fresh scripted environment, and ends with its windows closed.
class ManualTest : public QObject
{
    Q_OBJECT

    FreshDataFile m_File{QStringLiteral("manual.kdf")};
    // Recreated for each test. Its queues answer dialogs and page setups, and its unexpected list
    // must stay empty.
    std::unique_ptr<ScriptedEnvironment> m_Env;

private slots:
    void init()
    {
        // If renewing the data file fails, the test fails before it runs.
        QVERIFY(m_File.renew());
        m_Env = std::make_unique<ScriptedEnvironment>();
        // Points the program at the manual in the source tree through the environment variable,
        // using the folder's canonical path.
        qputenv("KOVO_HELP_DIR", manualFolder().canonicalPath().toUtf8());
    }

    void cleanup()
    {
        // Windows are closed first, then deferred deletes are delivered. Windows deleted later are
        // gone before the environment is destroyed and before the next test starts.
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_Env.reset();
    }

    void linksAndPicturesResolve()
    {
        const QDir folder = manualFolder();
        // Group 1 is the attribute, group 2 the target file and group 4 the anchor. The target
        // stops at a quote, '#' or ':', so a link with a scheme never matches. href="#top" gives
        // an empty file, which stands for the page itself.
        static const QRegularExpression link(QStringLiteral("(href|src)=\"([^\"#:]*)(#([^\"]*))?\""));
        QStringList pictures;
        for (const QString& page : pages()) {
            for (auto match = link.globalMatch(readPage(page)); match.hasNext();) {
                const auto found = match.next();
                const QString target = found.captured(2).isEmpty() ? page : found.captured(2);
                // The target is relative to the manual folder and must exist there.
                QVERIFY2(folder.exists(target), qPrintable(page + QStringLiteral(" -> ") + target));
                if (found.captured(1) == QLatin1String("src")) {
                    // A src must also load as an image. Only its file name is kept, to compare
                    // with the images folder below.
                    QVERIFY2(!QImage(folder.filePath(target)).isNull(), qPrintable(target));
                    pictures << QFileInfo(target).fileName();
                }
                const QString anchor = found.captured(4);
                // An anchor counts only when the target page contains name="anchor" literally. id
                // attributes are not looked at.
                if (!anchor.isEmpty())
                    QVERIFY2(readPage(target).contains(QStringLiteral("name=\"%1\"").arg(anchor)),
                             qPrintable(page + QStringLiteral(" -> ") + target + QLatin1Char('#') + anchor));
            }
        }
        // No picture is left over from a page that no longer shows it.
        for (const QString& file : QDir(folder.filePath(QStringLiteral("images"))).entryList(QDir::Files))
            QVERIFY2(pictures.contains(file), qPrintable(file));
    }

    void everyPageIsInTheContents()
    {
        // Every page but the index must be linked from the index with an exact href="page" and
        // must appear among the viewer's chapters.
        const QString index = readPage(wManualViewer::kHelpIndexName);
        QStringList chapters;
        // Chapters gives (page, title) pairs; only the page names are collected here.
        for (const auto& chapter : wManualViewer::Chapters(manualFolder().canonicalPath()))
            chapters << chapter.first;
        for (const QString& page : pages()) {
            // The index is not its own chapter, so it is skipped.
            if (page == wManualViewer::kHelpIndexName)
                continue;
            QVERIFY2(index.contains(QStringLiteral("href=\"%1\"").arg(page)), qPrintable(page));
            QVERIFY2(chapters.contains(page), qPrintable(page));
        }
    }

    // Every "Menu > Item" the manual names is an item of the menus of a main
    // window or of the product entry window, and not a hidden one.
    void everyMenuPathIsInTheMenus()
    {
        // Opens both windows whose menus the manual may name. The product entry window carries the
        // Entry menu.
        App::instance()->ShowInvoices();
        App::instance()->ProductEntry();
        DocumentWindow* invoices = shownWindow("wInvoices", {});
        DocumentWindow* entry = shownWindow("wProductEntry", {});
        QVERIFY(invoices && entry);
        // A menu path is written in bold with arrow entities between steps, for example <b>Data
        // &rarr; Invoices</b>. Bold text without an arrow is not matched, and a tag inside the
        // bold ends the match.
        static const QRegularExpression path(QStringLiteral("<b>([^<]+ &rarr; [^<]+)</b>"));
        int checked = 0;
        for (const QString& page : pages()) {
            for (auto match = path.globalMatch(readPage(page)); match.hasNext();) {
                QString text = match.next().captured(1).simplified();
                // simplified() folds line breaks in the page source into single spaces. The spaced
                // arrows then become " > " for menuPath, and &amp; becomes &.
                text.replace(QStringLiteral("&rarr;"), QStringLiteral(">")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
                const QStringList steps = menuPath(text);
                QVERIFY2(menuItem(invoices, steps) || menuItem(entry, steps), qPrintable(page + QStringLiteral(": ") + text));
                ++checked;
            }
        }
        // Guards against the pattern matching nothing at all: more than 20 paths must have been
        // checked.
        QVERIFY(checked > 20);
    }

    void f1OpensTheWindowsPage_data()
    {
        QTest::addColumn<QString>("via");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("page");
        // One row per Reachable entry. Class and page are read as Latin-1; via, menu and title are
        // read as UTF-8.
        for (const Reachable& window : kReachable)
            QTest::newRow(window.menu) << QString::fromUtf8(window.via) << QString::fromUtf8(window.menu)
                                            << QString::fromLatin1(window.className)
                                            << QString::fromUtf8(window.title) << QString::fromLatin1(window.page);
    }

    void f1OpensTheWindowsPage()
    {
        QFETCH(QString, via);
        QFETCH(QString, menu);
        QFETCH(QString, className);
        QFETCH(QString, title);
        QFETCH(QString, page);

        // Gives the windows something to show: a campaign whose dates run ten to twenty days
        // ahead, one customer with one invoice holding one item, and one letterbox drop.
        addCampaign(202603, 1, QDate::currentDate().addDays(10), QDate::currentDate().addDays(20));
        addItem(addInvoice(addCustomer(QStringLiteral("Alice Able")), 202603), 12.5);
        execute(QStringLiteral("insert into maildrops (area,stnum,stname) values ('7','12','Bay Road')"));
        // Choosers and the first page setup of a report are answered OK.
        for (int i = 0; i < 4; ++i) {
            // Four of each are queued, which covers the windows that ask. Handlers left unused go
            // when the environment is reset in cleanup.
            m_Env->modalHandlers.enqueue([](QDialog* dialog) {
                dialog->accept();
                return int(QDialog::Accepted);
            });
            m_Env->pageSetupHandlers.enqueue([](QPrinter*) { return true; });
        }

        // Every row starts from the invoices window.
        App::instance()->ShowInvoices();
        DocumentWindow* from = shownWindow("wInvoices", {});
        QVERIFY(from);
        // For rows with a via path, that item is triggered first, so that the window holding the
        // row's item is open.
        if (!via.isEmpty()) {
            QAction* first = menuItem(from, menuPath(via));
            QVERIFY(first);
            first->trigger();
        }
        // The item is in the menus of an open window.
        QAction* item = nullptr;
        // Visible top-level windows are searched until one has the item, so an item in the window
        // opened by the via step is found too.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && !item)
                item = menuItem(window, menuPath(menu));
        }
        QVERIFY2(item, qPrintable(menu));
        // A disabled item would trigger nothing, so its window would never appear.
        QVERIFY2(item->isEnabled(), qPrintable(menu));
        item->trigger();

        DocumentWindow* window = nullptr;
        // QTRY_VERIFY keeps running the event loop until a window of this class and title is
        // shown, so windows opened through queued events are found.
        QTRY_VERIFY((window = shownWindow(className.toLatin1().constData(), title)));
        // HelpPages is asked directly first. F1 is then pressed in the active window, so the key
        // goes through that window's own handling.
        QCOMPARE(HelpPages::ForWindow(window), page);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_F1);

        // ShowManual hands back the viewer, and its current page is compared with the row's page.
        wManualViewer* viewer = App::instance()->ShowManual();
        QCOMPARE(shownPage(viewer), page);
        // No dialog or prompt went unanswered along the way.
        QCOMPARE(m_Env->unexpected, QStringList());
    }

    // Every window with a page of its own is opened from the menus (the test
    // above), or from a button of one that is.
    void everyWindowWithAPageIsReachable()
    {
        // Classes exempt from the menu check.
        const QStringList byButton = {QStringLiteral("wProductHistory"), QStringLiteral("wMailDropStats")};
        QStringList fromMenus;
        for (const Reachable& window : kReachable)
            fromMenus << QString::fromLatin1(window.className);
        // Every class in the HelpPages table must be in the Reachable rows or in the button list.
        for (const HelpPages::Entry& entry : HelpPages::Table()) {
            const QString windowClass = QString::fromLatin1(entry.windowClass);
            QVERIFY2(fromMenus.contains(windowClass) || byButton.contains(windowClass), qPrintable(windowClass));
        }
    }

    void contentsListOpensChapters()
    {
        wManualViewer* viewer = App::instance()->ShowManual();
        auto* contents = viewer->findChild<QListWidget*>(QStringLiteral("lbContents"));
        const auto chapters = wManualViewer::Chapters(manualFolder().canonicalPath());
        // The list holds a "Contents" row first, then one row per chapter in Chapters order. Row n
        // therefore shows chapter n-1.
        QCOMPARE(contents->count(), chapters.size() + 1);
        QCOMPARE(contents->item(0)->text(), QStringLiteral("Contents"));
        for (int row = 1; row < contents->count(); ++row) {
            QListWidgetItem* item = contents->item(row);
            // Scrolled into view first, because the rectangle of an item off screen lies outside
            // the viewport and the click would miss.
            contents->scrollToItem(item);
            QTest::mouseClick(contents->viewport(), Qt::LeftButton, {}, contents->visualItemRect(item).center());
            QCOMPARE(shownPage(viewer), chapters.at(row - 1).first);
            QCOMPARE(viewer->windowTitle(), chapters.at(row - 1).second);
            // The clicked row stays the current row after the page changes.
            QCOMPARE(contents->currentRow(), row);
        }
    }

    void backAndForward()
    {
        wManualViewer* viewer = App::instance()->ShowManual();
        auto* back = viewer->findChild<QPushButton*>(QStringLiteral("bBack"));
        auto* forward = viewer->findChild<QPushButton*>(QStringLiteral("bForward"));
        // History starts on the index with both buttons off.
        QVERIFY(!back->isEnabled());
        QVERIFY(!forward->isEnabled());

        // anchorClicked is emitted directly, as a click on a link would emit it. History becomes
        // index, orders, payments#recording.
        emit viewer->viewer()->anchorClicked(QUrl(QStringLiteral("orders.html")));
        emit viewer->viewer()->anchorClicked(QUrl(QStringLiteral("payments.html#recording")));
        QCOMPARE(shownPage(viewer), QStringLiteral("payments.html#recording"));
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(shownPage(viewer), QStringLiteral("orders.html"));
        // Two Backs reach the index, and Back turns off there.
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(shownPage(viewer), QStringLiteral("index.html"));
        QVERIFY(!back->isEnabled());
        // One Forward returns to orders, and the window title follows the page. Forward stays on
        // because payments is still ahead.
        QTest::mouseClick(forward, Qt::LeftButton);
        QCOMPARE(shownPage(viewer), QStringLiteral("orders.html"));
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Taking an order"));
        QVERIFY(forward->isEnabled());
    }

    void findOnThePage()
    {
        wManualViewer* viewer = App::instance()->ShowManual();
        viewer->ShowPage(QStringLiteral("reports.html"));
        // The viewer must be the active window for the focus checks to hold.
        viewer->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(viewer));
        auto* field = viewer->findChild<QLineEdit*>(QStringLiteral("efFind"));
        auto* result = viewer->findChild<QLabel*>(QStringLiteral("stFindResult"));
        QVERIFY(!field->isVisible());

        // Ctrl+F in the browser shows the hidden find field and gives it the focus.
        QTest::keyClick(viewer->viewer(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(field->isVisible());
        QVERIFY(field->hasFocus());
        QTest::keyClicks(field, QStringLiteral("tally sheet"));
        QTest::keyClick(field, Qt::Key_Return);
        const QTextCursor first = viewer->viewer()->textCursor();
        // Compared in lower case, so the page's text may differ in case from what was typed.
        QCOMPARE(first.selectedText().toLower(), QStringLiteral("tally sheet"));
        // An empty result label means the text was found.
        QVERIFY(result->text().isEmpty());
        // Return goes on to the next place, Shift+Return back again.
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(viewer->viewer()->textCursor().position() > first.position());
        QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
        // Shift+Return lands exactly on the first place again.
        QCOMPARE(viewer->viewer()->textCursor().position(), first.position());

        field->clear();
        QTest::keyClicks(field, QStringLiteral("zebra crossing"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(result->text(), wManualViewer::kNotFound);
        // A failed search sets the not-found text and leaves the selection where it was.
        QCOMPARE(viewer->viewer()->textCursor().position(), first.position());

        // Escape hides the field again.
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!field->isVisible());
    }

    void unknownPageShowsTheIndex()
    {
        wManualViewer* viewer = App::instance()->ShowManual();
        viewer->ShowPage(QStringLiteral("orders.html"));
        // An unknown file falls back to the index, not to the page shown before it.
        viewer->ShowPage(QStringLiteral("no-such-page.html"));
        QCOMPARE(shownPage(viewer), QStringLiteral("index.html"));
    }
};

QTEST_MAIN(ManualTest)
#include "tst_manual.moc"
