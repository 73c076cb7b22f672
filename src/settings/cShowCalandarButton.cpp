#include "settings/cShowCalandarButton.h"

#include "settings/DateText.h"

#include <QCalendarWidget>
#include <QApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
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
    bToggleCalendar->setToolTip(tr("Show or hide the calendar (Alt+Down)"));
    bToggleCalendar->setFocusPolicy(Qt::TabFocus);

    // The calendar opens over the window, below the field, so that nothing
    // in the window's layout moves (see placeCalendar).
    ccCalendar = new QCalendarWidget(this);
    ccCalendar->setObjectName(QStringLiteral("ccCalendar"));
    ccCalendar->setGridVisible(false);
    ccCalendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    ccCalendar->setAutoFillBackground(true);
    ccCalendar->hide();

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
    layout->addWidget(eWinDate);

    connect(bToggleCalendar, &QToolButton::clicked, this, &cShowCalandarButton::ToggleCalendar);
    connect(ccCalendar, &QCalendarWidget::clicked, this, &cShowCalandarButton::dayPicked);
    // Return (or a double click) takes the day and folds the calendar away.
    connect(ccCalendar, &QCalendarWidget::activated, this, [this](const QDate& date) {
        dayPicked(date);
        HideCalendar();
        eDateDisplay->setFocus(Qt::OtherFocusReason);
    });
    connect(eDateDisplay, &QLineEdit::textChanged, this, &cShowCalandarButton::dateTextChanged);
    connect(eWinDate, &QDateEdit::dateChanged, this, &cShowCalandarButton::HasChanged);

    watch(this);
    showCalendarSelection(false);
    HideCalendar();
}

cShowCalandarButton::~cShowCalandarButton()
{
    // Over the window, the calendar is the window's child, not this one's.
    if (ccCalendar && ccCalendar->parentWidget() != this)
        delete ccCalendar.data();
}

void cShowCalandarButton::placeCalendar()
{
    QWidget* host = window();
    if (ccCalendar->parentWidget() != host) {
        ccCalendar->setParent(host);
        host->installEventFilter(this);
    }
    const QSize size = ccCalendar->sizeHint();
    ccCalendar->resize(size);
    QPoint at = eDateDisplay->mapTo(host, QPoint(0, eDateDisplay->height() + 2));
    if (host == this) {
        // A control on its own grows to hold the calendar.
        resize(qMax(width(), size.width()), at.y() + size.height());
    } else {
        if (at.y() + size.height() > host->height()) {
            const int above = eDateDisplay->mapTo(host, QPoint(0, 0)).y() - size.height() - 2;
            if (above >= 0)
                at.setY(above);
        }
        at.setX(qBound(0, at.x(), qMax(0, host->width() - size.width())));
    }
    ccCalendar->move(at);
    ccCalendar->raise();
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
    placeCalendar();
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
    if (watched == window() && watched != this) {
        // The window moved its contents: the calendar follows the field.
        if ((event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
            && isCalendarShown())
            placeCalendar();
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonPress && watched != this && foldAfterDayPicked())
        return true;
    if (event->type() == QEvent::KeyPress && keyPressed(watched, static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool cShowCalandarButton::keyPressed(QObject* watched, QKeyEvent* event)
{
    // Alt+Down or F4 opens the calendar from the field, as in a date edit.
    const bool opens = event->key() == Qt::Key_F4
                       || (event->key() == Qt::Key_Down && event->modifiers().testFlag(Qt::AltModifier));
    if (opens && (watched == eDateDisplay || watched == bToggleCalendar)) {
        if (!isCalendarShown())
            ToggleCalendar();
        ccCalendar->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // Escape (or Alt+Up) in the calendar folds it and goes back to the field.
    const bool folds = event->key() == Qt::Key_Escape
                       || (event->key() == Qt::Key_Up && event->modifiers().testFlag(Qt::AltModifier));
    auto* widget = qobject_cast<QWidget*>(watched);
    if (folds && isCalendarShown() && widget && (widget == ccCalendar || ccCalendar->isAncestorOf(widget))) {
        HideCalendar();
        eDateDisplay->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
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
