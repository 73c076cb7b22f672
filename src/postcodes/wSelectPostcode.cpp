/*
 * Looks up postcodes by the start of a suburb name and an optional state, listing the matches and
 * recording in mPcode and mHasCanceled what the last search or display came to. Search can run
 * while the window is hidden, and typing in either field runs it again. Select, a double-click,
 * Cancel, Escape and the close box each end a display through finish, which sets mHasCanceled
 * before done returns to the modal caller. Closing marks the window as closing, announces it and
 * schedules its deletion.
 */
#include "postcodes/wSelectPostcode.h"

#include "app/MenuBars.h"
#include "postcodes/Postcodes.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

wSelectPostcode::wSelectPostcode(ZRDataSource& data, QWidget* parent) : QDialog(parent), m_Data(data)
{
    setObjectName(QStringLiteral("wSelectPostcode"));
    setWindowTitle(QStringLiteral("Select Postcode"));

    eSuburb = new QLineEdit(this);
    eSuburb->setObjectName(QStringLiteral("eSuburb"));
    eState = new QLineEdit(this);
    eState->setObjectName(QStringLiteral("eState"));
    // Only letters can be typed as a state; an empty field searches every state.
    eState->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[a-zA-Z]*")), eState));
    eState->setMaximumWidth(80);

    lbPostcodes = new QTreeWidget(this);
    lbPostcodes->setObjectName(QStringLiteral("lbPostcodes"));
    lbPostcodes->setHeaderLabels(
        {QStringLiteral("Suburb"), QStringLiteral("State"), QStringLiteral("PCode")});
    lbPostcodes->setRootIsDecorated(false);
    lbPostcodes->setUniformRowHeights(true);
    lbPostcodes->setSelectionMode(QAbstractItemView::SingleSelection);
    lbPostcodes->setAllColumnsShowFocus(true);
    lbPostcodes->header()->setStretchLastSection(false);
    lbPostcodes->header()->setSectionResizeMode(SuburbColumn, QHeaderView::Stretch);
    lbPostcodes->setColumnWidth(StateColumn, 80);
    lbPostcodes->setColumnWidth(PcodeColumn, 80);

    bSelect = new QPushButton(QStringLiteral("&Select"), this);
    bSelect->setObjectName(QStringLiteral("bSelect"));
    // Enter presses Select; Cancel is kept from taking the default.
    bSelect->setDefault(true);
    bCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    bCancel->setAutoDefault(false);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Suburb"), eSuburb);
    fields->addRow(QStringLiteral("State"), eState);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bCancel);
    buttons->addWidget(bSelect);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(lbPostcodes, 1);
    layout->addLayout(buttons);
    MenuBars::InstallMinimal(this);
    resize(420, 320);

    // Typing narrows the list as the user goes; a state typed or changed
    // searches again with the suburb already there.
    connect(eSuburb, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited fires only for the user's typing, so a suburb set from code does not search;
        // nothing is searched before the suburb has kShortestSuburb characters.
        if (text.size() >= Postcodes::kShortestSuburb)
            searchFromFields();
    });
    // textChanged also fires for text set from code, so a state filled in programmatically
    // searches again, under the same suburb length rule.
    connect(eState, &QLineEdit::textChanged, this, [this] {
        if (eSuburb->text().size() >= Postcodes::kShortestSuburb)
            searchFromFields();
    });
    connect(lbPostcodes, &QTreeWidget::itemDoubleClicked, this, &wSelectPostcode::rowDoubleClicked);
    connect(bSelect, &QPushButton::clicked, this, &wSelectPostcode::selectClicked);
    connect(bCancel, &QPushButton::clicked, this, [this] { finish(true); });
}

void wSelectPostcode::Search(const QString& suburb, const QString& state)
{
    lbPostcodes->clear();
    // Each search answers for itself: a postcode left from an earlier search
    // must not be taken for the result of one that found nothing.
    mPcode.clear();
    const QList<Postcodes::Match> matches =
        Postcodes::Find(&m_Data, suburb, state);
    // No match reads as a cancel, with the list and mPcode both empty.
    if (matches.isEmpty()) {
        mHasCanceled = true;
        return;
    }
    QList<QTreeWidgetItem*> items;
    items.reserve(matches.size());
    for (const Postcodes::Match& match : matches)
        items.append(new QTreeWidgetItem(QStringList{match.locality, match.state, match.pcode}));
    lbPostcodes->addTopLevelItems(items);
    // One match is taken outright; with several, no row is current, so Select waits for the user's
    // pick.
    if (items.size() == 1) {
        lbPostcodes->setCurrentItem(items.first());
        items.first()->setSelected(true);
        mPcode = matches.first().pcode;
    } else {
        lbPostcodes->clearSelection();
        lbPostcodes->setCurrentItem(nullptr);
        mPcode = Postcodes::kMultiple;
    }
}

bool wSelectPostcode::hasSelectedRow() const
{
    return !lbPostcodes->selectedItems().isEmpty();
}

QStringList wSelectPostcode::selectedRow() const
{
    const QList<QTreeWidgetItem*> selected = lbPostcodes->selectedItems();
    if (selected.isEmpty())
        return {};
    QTreeWidgetItem* item = selected.first();
    return {item->text(SuburbColumn), item->text(StateColumn), item->text(PcodeColumn)};
}

int wSelectPostcode::rowCount() const
{
    return lbPostcodes->topLevelItemCount();
}

void wSelectPostcode::searchFromFields()
{
    Search(eSuburb->text(), eState->text());
    // Puts the cursor after the text without selecting it, so typing carries on where it was.
    eSuburb->end(false);
}

void wSelectPostcode::selectClicked()
{
    // With no rows and no selection the dialog still finishes as a choice, with mPcode as the last
    // search left it, empty after one that found nothing.
    const int rows = rowCount();
    if (rows == 1) {
        QTreeWidgetItem* only = lbPostcodes->topLevelItem(0);
        lbPostcodes->setCurrentItem(only);
        only->setSelected(true);
        mPcode = only->text(PcodeColumn);
    } else if (rows > 1 && !hasSelectedRow()) {
        // The user has still to pick one of several.
        mPcode = Postcodes::kMultiple;
        return;
    } else if (hasSelectedRow()) {
        // selectedRow lists suburb, state and postcode in column order, so PcodeColumn indexes the
        // postcode in it.
        mPcode = selectedRow().value(PcodeColumn);
    }
    finish(false);
}

void wSelectPostcode::rowDoubleClicked(QTreeWidgetItem* item)
{
    if (!item)
        return;
    lbPostcodes->setCurrentItem(item);
    item->setSelected(true);
    mPcode = item->text(PcodeColumn);
    finish(false);
}

void wSelectPostcode::finish(bool canceled)
{
    // Set before done so that whoever called exec reads the outcome as soon as it returns.
    mHasCanceled = canceled;
    done(canceled ? QDialog::Rejected : QDialog::Accepted);
}

void wSelectPostcode::reject()
{
    // Escape is the same as Cancel.
    finish(true);
}

void wSelectPostcode::showEvent(QShowEvent* event)
{
    // Each display starts uncancelled, whatever an earlier hidden search set.
    mHasCanceled = false;
    QDialog::showEvent(event);
}

void wSelectPostcode::closeEvent(QCloseEvent* event)
{
    // Closed by its close box (or by its owner): a cancel.
    if (isVisible())
        finish(true);
    // Only a visible window had a display to end as a cancel; a hidden one keeps mHasCanceled as
    // it was. m_Closing and closing then tell owners the window is going.
    event->accept();
    m_Closing = true;
    emit closing();
    // Not WA_DeleteOnClose: a modal display (QDialog::exec) deletes such a
    // dialog the moment it returns, before the address form has read the
    // chosen row. Hidden after a choice it stays; closed, it goes.
    deleteLater();
}
