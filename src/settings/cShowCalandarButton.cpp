#include "settings/cShowCalandarButton.h"

#include "settings/DateText.h"

#include <QCalendarWidget>
#include <QApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

cShowCalandarButton::cShowCalandarButton(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cShowCalandarButton"));

    eDateDisplay = new QLineEdit(this);
    eDateDisplay->setObjectName(QStringLiteral("eDateDisplay"));
    eDateDisplay->setMinimumWidth(
        eDateDisplay->fontMetrics().horizontalAdvance(DateText::Format(QDate(2008, 12, 28))) + 24);

    bToggleCalendar = new QToolButton(this);
    bToggleCalendar->setObjectName(QStringLiteral("bToggleCalendar"));
    bToggleCalendar->setArrowType(Qt::DownArrow);
    bToggleCalendar->setToolTip(tr("Show or hide the calendar"));
    bToggleCalendar->setFocusPolicy(Qt::NoFocus);

    ccCalendar = new QCalendarWidget(this);
    ccCalendar->setObjectName(QStringLiteral("ccCalendar"));
    ccCalendar->setGridVisible(false);
    ccCalendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);

    eWinDate = new QDateEdit(this);
    eWinDate->setObjectName(QStringLiteral("eWinDate"));
    eWinDate->hide();

    auto* field = new QHBoxLayout;
    field->setContentsMargins(0, 0, 0, 0);
    field->setSpacing(2);
    field->addWidget(eDateDisplay, 1);
    field->addWidget(bToggleCalendar);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(field);
    layout->addWidget(ccCalendar);
    layout->addWidget(eWinDate);

    connect(bToggleCalendar, &QToolButton::clicked, this, &cShowCalandarButton::ToggleCalendar);
    connect(ccCalendar, &QCalendarWidget::clicked, this, &cShowCalandarButton::dayPicked);
    connect(ccCalendar, &QCalendarWidget::activated, this, &cShowCalandarButton::dayPicked);
    connect(eDateDisplay, &QLineEdit::textChanged, this, &cShowCalandarButton::dateTextChanged);
    connect(eWinDate, &QDateEdit::dateChanged, this, &cShowCalandarButton::HasChanged);

    watch(this);
    showCalendarSelection(false);
    HideCalendar();
}

void cShowCalandarButton::HideCalendar()
{
    // A day picked counts only while the calendar is open; folded from
    // outside, the next click on the control must do what it was aimed at.
    mDayClicked = false;
    ccCalendar->hide();
    bToggleCalendar->setArrowType(Qt::DownArrow);
}

void cShowCalandarButton::ToggleCalendar()
{
    if (isCalendarShown()) {
        HideCalendar();
        return;
    }
    QDate shown = SelectedDate();
    if (!shown.isValid())
        shown = QDate::currentDate();
    selectInCalendar(shown);
    showCalendarSelection(true);
    mDayClicked = false;
    ccCalendar->show();
    bToggleCalendar->setArrowType(Qt::UpArrow);
}

bool cShowCalandarButton::isCalendarShown() const
{
    return !ccCalendar->isHidden();
}

QDate cShowCalandarButton::SelectedDate() const
{
    return DateText::Parse(eDateDisplay->text());
}

bool cShowCalandarButton::HaveDate() const
{
    return SelectedDate().isValid();
}

void cShowCalandarButton::SetDate(const QDate& date)
{
    if (date.isValid())
        selectInCalendar(date);
    eDateDisplay->setText(DateText::Format(date));
}

void cShowCalandarButton::selectInCalendar(const QDate& date)
{
    ccCalendar->setSelectedDate(date);
    ccCalendar->setCurrentPage(date.year(), date.month());
}

void cShowCalandarButton::dayPicked(const QDate& date)
{
    m_Writing = true;
    eDateDisplay->setText(DateText::Format(date));
    m_Writing = false;
    showCalendarSelection(true);
    mDayClicked = true;
    emit HasChanged();
}

void cShowCalandarButton::dateTextChanged(const QString& text)
{
    const QDate date = DateText::Parse(text);
    if (date.isValid())
        selectInCalendar(date);
    showCalendarSelection(date.isValid());
    if (!m_Writing)
        emit HasChanged();
}

void cShowCalandarButton::showCalendarSelection(bool shown)
{
    m_CalendarSelection = shown;
    // The calendar always has a selected day; without a date in the field it
    // is drawn like any other day.
    QPalette palette = ccCalendar->palette();
    const QPalette standard = QApplication::palette(ccCalendar);
    palette.setColor(QPalette::Highlight, shown ? standard.color(QPalette::Highlight)
                                                : standard.color(QPalette::Base));
    palette.setColor(QPalette::HighlightedText, shown ? standard.color(QPalette::HighlightedText)
                                                      : standard.color(QPalette::Text));
    ccCalendar->setPalette(palette);
}

bool cShowCalandarButton::foldAfterDayPicked()
{
    if (!mDayClicked)
        return false;
    mDayClicked = false;
    if (isCalendarShown())
        ToggleCalendar();
    emit HasChanged();
    return true;
}

void cShowCalandarButton::mousePressEvent(QMouseEvent* event)
{
    if (foldAfterDayPicked())
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

bool cShowCalandarButton::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched != this && foldAfterDayPicked())
        return true;
    return QWidget::eventFilter(watched, event);
}

// Every widget inside the control reports its mouse clicks here, the
// calendar's own parts included.
void cShowCalandarButton::watch(QObject* object)
{
    if (object != this && object->isWidgetType())
        object->installEventFilter(this);
    for (QObject* child : object->children())
        watch(child);
}
