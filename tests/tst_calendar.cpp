// The date field with its fold-out calendar, and the date texts it reads and
// writes.
#include "settings/DateText.h"
#include "settings/cShowCalandarButton.h"

#include <QCalendarWidget>
#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Clicks the given day of the month the calendar shows.
bool clickDay(QCalendarWidget* calendar, int day)
{
    // Finds the calendar's day grid by its object name; if no such child exists the helper returns
    // false instead of touching a null view, so the calling QVERIFY fails cleanly.
    auto* view = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    if (!view)
        return false;
    // The model has one cell per shown day, including the days of the neighbouring months. Cells
    // are matched on their display text, so asking for day 15 matches the cell whose text is "15".
    QAbstractItemModel* model = view->model();
    // Days from the neighbouring months sit in the first and last rows; the
    // middle of the month appears once.
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            // Scanning goes row by row and stops at the first match. The callers in this file ask
            // for day 15, which cannot be confused with a neighbouring month's day.
            if (model->data(index).toString() == QString::number(day)) {
                // The press and release are sent at the cell's centre to the viewport, because
                // that is where the item view receives its mouse events. Together they make the
                // calendar treat the day as clicked.
                const QPoint centre = view->visualRect(index).center();
                QTest::mousePress(view->viewport(), Qt::LeftButton, {}, centre);
                QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, centre);
                return true;
            }
        }
    }
    // Reached when no cell shows that number, for example day 32.
    return false;
}

} // namespace

// Checks DateText reading and writing per locale, and the cShowCalandarButton control: whether it
// is folded, where it opens, its keys, typing, clicking, and how the picked day is used up.
class CalendarTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a locale and an input text with the expected date. An invalid QDate means the
    // text must be refused.
    void dateTexts_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        const QLocale australia(QLocale::English, QLocale::Australia);
        const QLocale usa(QLocale::English, QLocale::UnitedStates);
        const QLocale germany(QLocale::German, QLocale::Germany);
        QTest::newRow("four-digit year") << australia << "20/12/2007" << QDate(2007, 12, 20);
        // "07" must come back as 2007, not 1907.
        QTest::newRow("two-digit year is this century") << australia << "20/12/07" << QDate(2007, 12, 20);
        QTest::newRow("blanks around") << australia << " 5/1/2008 " << QDate(2008, 1, 5);
        QTest::newRow("SQL date") << australia << "2008-03-07" << QDate(2008, 3, 7);
        // 31 February does not exist, so the result must be invalid rather than rolled over into
        // March.
        QTest::newRow("no such day") << australia << "31/2/2008" << QDate();
        QTest::newRow("empty") << australia << "" << QDate();
        QTest::newRow("words") << australia << "next Tuesday" << QDate();
        QTest::newRow("month first") << usa << "12/20/07" << QDate(2007, 12, 20);
        QTest::newRow("German") << germany << "20.12.07" << QDate(2007, 12, 20);
    }

    // Every valid row is also round-tripped: the date is formatted in the same locale and the text
    // is parsed again, which must give the same date. Format must never write a text that Parse
    // cannot read.
    void dateTexts()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(DateText::Parse(text, locale), date);
        if (date.isValid())
            QCOMPARE(DateText::Parse(DateText::Format(date, locale), locale), date);
    }

    // Format writes four-digit years even for locales whose short form would use two. For example,
    // 7 March 2008 in Australian English gives "7/3/2008". An invalid date gives an empty string,
    // and the German short format is "dd.MM.yyyy".
    void shownWithFourDigitYears()
    {
        const QLocale australia(QLocale::English, QLocale::Australia);
        QCOMPARE(DateText::Format(QDate(2008, 3, 7), australia), QStringLiteral("7/3/2008"));
        QCOMPARE(DateText::Format(QDate(), australia), QString());
        QCOMPARE(DateText::ShortFormat(QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("dd.MM.yyyy"));
    }

    // A new button has its calendar folded, holds no date, and keeps its inner QDateEdit
    // "eWinDate" hidden. ToggleCalendar opens the calendar and HideCalendar folds it again.
    void startsFolded()
    {
        cShowCalandarButton button;
        button.show();
        QVERIFY(!button.isCalendarShown());
        QVERIFY(!button.HaveDate());
        QVERIFY(!button.SelectedDate().isValid());
        QVERIFY(button.findChild<QDateEdit*>("eWinDate")->isHidden());
        button.ToggleCalendar();
        QVERIFY(button.isCalendarShown());
        button.HideCalendar();
        QVERIFY(!button.isCalendarShown());
    }

    // The button sits in a grid row with a field below it. Opening the calendar must re-parent it
    // to the top-level window and lay it over the other widgets, so nothing in the layout moves.
    void calendarOpensOverTheWindowWithoutMovingIt()
    {
        QWidget window;
        auto* layout = new QGridLayout(&window);
        auto* label = new QLabel(QStringLiteral("Order Date"), &window);
        auto* button = new cShowCalandarButton(&window);
        auto* below = new QLineEdit(&window);
        layout->addWidget(label, 0, 0);
        layout->addWidget(button, 0, 1, Qt::AlignLeft);
        layout->addWidget(below, 1, 0, 1, 2);
        layout->setRowStretch(2, 1);
        window.resize(700, 400);
        window.show();
        // Geometries only mean something after the window has been exposed and the layout has run.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect buttonBefore = button->geometry();
        const QRect belowBefore = below->geometry();

        button->ToggleCalendar();
        // Flushes posted events so that any deferred move or layout caused by opening is applied
        // before the geometries are compared.
        QCoreApplication::sendPostedEvents();
        QVERIFY(button->isCalendarShown());
        QCOMPARE(button->geometry(), buttonBefore);
        QCOMPARE(below->geometry(), belowBefore);
        QCOMPARE(button->calendar()->parentWidget(), &window);
        const QRect field(button->dateField()->mapTo(&window, QPoint(0, 0)), button->dateField()->size());
        // In window coordinates the calendar's top edge lies 3 pixels below the date field's
        // bottom edge, and its left edge lines up with the field's left edge.
        QCOMPARE(button->calendar()->geometry().top(), field.bottom() + 3);
        QCOMPARE(button->calendar()->geometry().left(), field.left());
        // The label sits level with its field.
        QVERIFY(qAbs(label->geometry().center().y() - field.center().y()) <= 1);
        // HideCalendar must hide the calendar widget itself, not just reset the button's flag.
        button->HideCalendar();
        QVERIFY(!button->calendar()->isVisible());
    }

    // The two shortcuts that must open the calendar from the date field. The key and the modifiers
    // travel as int and are cast back in the test.
    void keyboardOpensAndFoldsTheCalendar_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
        QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier);
    }

    void keyboardOpensAndFoldsTheCalendar()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* button = new cShowCalandarButton(&window);
        layout->addWidget(button);
        layout->addStretch(1);
        window.resize(400, 300);
        window.show();
        window.activateWindow();
        // Key clicks only reach the focus widget once the window is active, so the test waits for
        // that.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The arrow button is reachable with Tab.
        QVERIFY(button->findChild<QToolButton*>("bToggleCalendar")->focusPolicy() & Qt::TabFocus);

        // The field gets the focus and a known date, 7 March 2008, so that the arrow step further
        // down has a defined starting day.
        button->dateField()->setFocus();
        button->SetDate(QDate(2008, 3, 7));
        QTest::keyClick(button->dateField(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(button->isCalendarShown());
        // After opening, the keyboard focus must be in the calendar or one of its children, such
        // as its day grid. Otherwise the arrow keys below would not move the day.
        QVERIFY(button->calendar()->isAncestorOf(QApplication::focusWidget())
                || QApplication::focusWidget() == button->calendar());

        // Escape folds it and the field has the focus again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!button->isCalendarShown());
        QCOMPARE(QApplication::focusWidget(), button->dateField());

        // Return takes the day the arrows moved to.
        QTest::keyClick(button->dateField(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The spy is created only after reopening, so it counts just the changes made by the
        // Return selection.
        QSignalSpy changed(button, &cShowCalandarButton::HasChanged);
        // Right moves the selection one day, from 7 March to 8 March. Return then takes that day,
        // writes it to the field and folds the calendar.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(button->SelectedDate(), QDate(2008, 3, 8));
        QVERIFY(!button->isCalendarShown());
        QVERIFY(changed.count() >= 1);
    }

    // Two ways the field can lack a date: it is empty, or it holds text that does not parse.
    void openingWithoutADateShowsToday_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("unreadable") << "31/31/31 and more";
    }

    void openingWithoutADateShowsToday()
    {
        QFETCH(QString, text);
        cShowCalandarButton button;
        button.show();
        button.dateField()->setText(text);
        // With no readable date in the field, the calendar has no selection before it opens.
        QVERIFY(!button.calendarHasSelection());
        // Clicking the arrow button opens the calendar. With no date in the field, the calendar
        // selects today and shows today's month and year.
        QTest::mouseClick(button.findChild<QToolButton*>("bToggleCalendar"), Qt::LeftButton);
        QVERIFY(button.isCalendarShown());
        const QDate today = QDate::currentDate();
        QCOMPARE(button.calendar()->selectedDate(), today);
        QCOMPARE(button.calendar()->monthShown(), today.month());
        QCOMPARE(button.calendar()->yearShown(), today.year());
        QVERIFY(button.calendarHasSelection());
        QCOMPARE(button.dateField()->text(), text); // opening writes nothing
        // A second click on the same arrow folds the calendar.
        QTest::mouseClick(button.findChild<QToolButton*>("bToggleCalendar"), Qt::LeftButton);
        QVERIFY(!button.isCalendarShown());
    }

    void typingMovesTheSelection()
    {
        cShowCalandarButton button;
        button.show();
        button.ToggleCalendar();
        QSignalSpy changed(&button, &cShowCalandarButton::HasChanged);
        // keyClicks types one character at a time and HasChanged may fire on each keystroke, so
        // the test only asks for at least one signal. The open calendar then follows the typed
        // date to 7 March 2008.
        QTest::keyClicks(button.dateField(), DateText::Format(QDate(2008, 3, 7)));
        QVERIFY(changed.count() > 0);
        QCOMPARE(button.calendar()->selectedDate(), QDate(2008, 3, 7));
        QCOMPARE(button.calendar()->monthShown(), 3);
        QVERIFY(button.calendarHasSelection());
        QCOMPARE(button.SelectedDate(), QDate(2008, 3, 7));

        // The spy is cleared so the next check counts exactly one keystroke. Appending "x" makes
        // the text unreadable, which must emit one HasChanged and remove both the selection and
        // the date.
        changed.clear();
        QTest::keyClicks(button.dateField(), QStringLiteral("x"));
        QCOMPARE(changed.count(), 1);
        QVERIFY(!button.calendarHasSelection());
        QVERIFY(!button.SelectedDate().isValid());
        QVERIFY(!button.HaveDate());
    }

    void clickedDayIsWrittenAtOnceAndTheNextClickFolds()
    {
        cShowCalandarButton button;
        button.show();
        // SetDate writes the date into the field in the same form as DateText::Format.
        button.SetDate(QDate(2008, 3, 7));
        QCOMPARE(button.dateField()->text(), DateText::Format(QDate(2008, 3, 7)));
        button.ToggleCalendar();
        QSignalSpy changed(&button, &cShowCalandarButton::HasChanged);

        // Clicking day 15 of the shown March 2008 writes 15 March to the field at once and emits
        // HasChanged once. The calendar stays open and dayClicked is set.
        QVERIFY(clickDay(button.calendar(), 15));
        QCOMPARE(button.dateField()->text(), DateText::Format(QDate(2008, 3, 15)));
        QCOMPARE(button.SelectedDate(), QDate(2008, 3, 15));
        QVERIFY(button.dayClicked());
        QVERIFY(button.isCalendarShown());
        QCOMPARE(changed.count(), 1);

        // The next click on the control folds the calendar and is used up.
        QTest::mouseClick(button.dateField(), Qt::LeftButton);
        QVERIFY(!button.isCalendarShown());
        QVERIFY(!button.dayClicked());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(button.SelectedDate(), QDate(2008, 3, 15));

        // Without a day picked, a click in the field is just a click.
        button.ToggleCalendar();
        // With dayClicked clear, a click in the field leaves the open calendar as it is.
        QTest::mouseClick(button.dateField(), Qt::LeftButton);
        QVERIFY(button.isCalendarShown());
    }

    // Folding from outside must clear dayClicked. Otherwise the next click on the arrow would be
    // used up as the folding click.
    void calendarFoldedByTheOwnerForgetsThePickedDay()
    {
        cShowCalandarButton button;
        button.show();
        button.SetDate(QDate(2008, 3, 7));
        button.ToggleCalendar();
        QVERIFY(clickDay(button.calendar(), 15));
        QVERIFY(button.dayClicked());
        // The owner folds it away (a click elsewhere in its window).
        button.HideCalendar();
        QVERIFY(!button.dayClicked());

        // The next click on the arrow opens the calendar again.
        QTest::mouseClick(button.findChild<QToolButton*>("bToggleCalendar"), Qt::LeftButton);
        QVERIFY(button.isCalendarShown());
        // The reopened calendar selects the day picked before, because that day was written to the
        // field.
        QCOMPARE(button.calendar()->selectedDate(), QDate(2008, 3, 15));
    }

    // SetDate with an invalid QDate empties the field, so HaveDate turns false and the calendar
    // has no selection.
    void setDateWithNothingEmptiesTheField()
    {
        cShowCalandarButton button;
        button.SetDate(QDate(2009, 1, 2));
        QVERIFY(button.HaveDate());
        button.SetDate(QDate());
        QCOMPARE(button.dateField()->text(), QString());
        QVERIFY(!button.HaveDate());
        QVERIFY(!button.calendarHasSelection());
    }
};

QTEST_MAIN(CalendarTest)
#include "tst_calendar.moc"
