// Every captioned button of the postcode, campaign, exchange and drop
// windows has an access key, and no two controls or menus of
// one window share a key.

#include "app/App.h"
#include "campaigns/wCampaignExchange.h"
#include "campaigns/wCampaignList.h"
#include "campaigns/wSelectCampaign.h"
#include "drops/wFilterAddressList.h"
#include "drops/wNewAreaNumber.h"
#include "drops/wSelectArea.h"
#include "postcodes/wPostcodeImport.h"
#include "postcodes/wPostcodeInfo.h"
#include "postcodes/wPostcodeList.h"
#include "postcodes/wSelectPostcode.h"
#include "products/wProductExchange.h"
#include "support/TestData.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>
#include <functional>

Q_DECLARE_METATYPE(std::function<QWidget*()>)

namespace {

// The key a caption gives (the character after a single &), or none.
QChar accessKey(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) != QLatin1Char('&'))
            return caption.at(i + 1).toUpper();
        ++i;
    }
    return {};
}

// What is wrong with the window's access keys, one line per fault.
QStringList accessKeyFaults(QWidget* window)
{
    QStringList faults;
    QMap<QChar, QString> taken;
    auto take = [&](const QString& caption) {
        const QChar key = accessKey(caption);
        if (key.isNull())
            return;
        if (taken.contains(key))
            faults << QStringLiteral("%1 and %2 share %3").arg(taken.value(key), caption, key);
        taken.insert(key, caption);
    };
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        for (QAction* menu : bar->actions())
            take(menu->text());
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        // Qt's own buttons (a calendar's month) and those of a page not
        // shown (the other page of an exchange window) are not the window's.
        const QString caption = button->text();
        if (caption.isEmpty() || button->window() != window || !button->isVisibleTo(window)
            || button->objectName().startsWith(QLatin1String("qt_")))
            continue;
        bool hasLetter = false;
        for (const QChar c : caption)
            hasLetter = hasLetter || c.isLetter();
        if (hasLetter && accessKey(caption).isNull())
            faults << QStringLiteral("%1 (%2) has no access key").arg(caption, button->objectName());
        take(caption);
    }
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy() && label->window() == window)
            take(label->text());
    return faults;
}

} // namespace

class TestAccessKeys : public QObject
{
    Q_OBJECT

    TestHome m_Home;
    std::unique_ptr<App> m_App;

private slots:
    void initTestCase()
    {
        m_App = makeTestApp(m_Home, QStringLiteral("keys.kdf"));
        QVERIFY(App::DataSource());
    }

    void cleanupTestCase() { m_App.reset(); }

    void everyButtonHasItsOwnKey_data()
    {
        QTest::addColumn<std::function<QWidget*()>>("make");
        QTest::newRow("postcode import") << std::function<QWidget*()>([] { return new wPostcodeImport; });
        QTest::newRow("postcode information") << std::function<QWidget*()>([] { return new wPostcodeInfo; });
        QTest::newRow("postcode list") << std::function<QWidget*()>([] { return new wPostcodeList; });
        QTest::newRow("postcode lookup") << std::function<QWidget*()>([] { return new wSelectPostcode; });
        QTest::newRow("campaign list") << std::function<QWidget*()>([] { return new wCampaignList; });
        QTest::newRow("campaign chooser") << std::function<QWidget*()>([] { return new wSelectCampaign; });
        QTest::newRow("campaign exchange") << std::function<QWidget*()>([] { return new wCampaignExchange; });
        QTest::newRow("brochure exchange") << std::function<QWidget*()>([] { return new wProductExchange; });
        QTest::newRow("drop filter")
            << std::function<QWidget*()>([] { return new wFilterAddressList({QStringLiteral("Interest")}); });
        QTest::newRow("new area") << std::function<QWidget*()>([] { return new wNewAreaNumber; });
        QTest::newRow("area chooser") << std::function<QWidget*()>([] { return new wSelectArea; });
    }

    void everyButtonHasItsOwnKey()
    {
        QFETCH(std::function<QWidget*()>, make);
        std::unique_ptr<QWidget> window(make());
        const QStringList faults = accessKeyFaults(window.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A key pressed with Alt presses its button, as a click does.
    void accessKeyPressesTheButton()
    {
        auto* window = new wPostcodeImport;
        window->SetImportFile(QStringLiteral(KOVO_TEST_FIXTURES "/postcodes.csv"));
        QVERIFY(QTest::qWaitForWindowActive(window));
        QPointer<wPostcodeImport> guard = window;
        QTest::keyClick(window, Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(!guard); // the button shows its press a moment first
    }
};

QTEST_MAIN(TestAccessKeys)
#include "tst_accesskeys.moc"
