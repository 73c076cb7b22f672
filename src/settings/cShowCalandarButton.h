#pragma once

#include <QCalendarWidget>
#include <QDate>
#include <QPointer>
#include <QWidget>

class QDateEdit;
class QKeyEvent;
class QLineEdit;
class QToolButton;

// A date field with a button that opens a month calendar below it, over the
// window (the window's layout does not move). Dates are typed and shown in
// the locale's short date format (DateText). The owner relies on
// SelectedDate, SetDate, HaveDate and HasChanged. From the keyboard: the
// button is in the tab order, Alt+Down or F4 in the field opens the calendar
// with the focus in it, Return takes the day and Escape folds it away.
//
// A day clicked in the calendar is written into the field at once and the
// calendar stays open; the next click anywhere on the control folds it away.
class cShowCalandarButton : public QWidget
{
    Q_OBJECT
public:
    explicit cShowCalandarButton(QWidget* parent = nullptr);
    ~cShowCalandarButton() override;

    void HideCalendar();
    void ToggleCalendar();
    // The date in the field; an invalid date when the field holds none.
    QDate SelectedDate() const;
    // Shows the date in the field and selects it in the calendar; an invalid
    // date empties the field.
    void SetDate(const QDate& date);
    bool HaveDate() const;

    bool isCalendarShown() const;
    // Whether the calendar shows a selected day (none while the field holds
    // no date).
    bool calendarHasSelection() const { return m_CalendarSelection; }
    // A day was picked in the calendar since it was opened.
    bool dayClicked() const { return mDayClicked; }

    QLineEdit* dateField() const { return eDateDisplay; }
    QCalendarWidget* calendar() const { return ccCalendar; }

signals:
    void HasChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Selects the date in the calendar and turns to its month.
    void selectInCalendar(const QDate& date);
    void dayPicked(const QDate& date);
    void dateTextChanged(const QString& text);
    void showCalendarSelection(bool shown);
    // A click on the control after a day was picked folds the calendar away.
    bool foldAfterDayPicked();
    void watch(QObject* object);
    // Puts the calendar below the field (above it when the window has no
    // room below), over the window.
    void placeCalendar();
    bool keyPressed(QObject* watched, QKeyEvent* event);

    QLineEdit* eDateDisplay;
    QToolButton* bToggleCalendar;
    QPointer<QCalendarWidget> ccCalendar;
    QDateEdit* eWinDate;
    bool mDayClicked = false;
    bool m_CalendarSelection = false;
    bool m_Writing = false;
};
