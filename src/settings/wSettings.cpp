/*
 * Builds the Preferences dialog as seven tabs of fields and child editors, fills them from the
 * data file and the preferences file in PopulateCurrentSettings, and writes them back in
 * SaveSettings. Saving keeps a fixed order: validate checks each field and child editor and brings
 * the refused one's tab forward; the data-file options are then collected inside one
 * kovoOptions::Batch and stored together; only after that succeeds are the start window, automatic
 * quantity and backup preferences written. A failure shows kSaveError and leaves the dialog open
 * with what was typed. The two menus stay empty until PopulateCurrentSettings builds them.
 */
#include "settings/wSettings.h"

#include "app/MenuBars.h"
#include "backups/ccBackupSettings.h"
#include "dashboard/DashboardFigures.h"
#include "data/ZRDataSource.h"
#include "data/kovoAccPrefs.h"
#include "data/kovoOptions.h"
#include "platform/Environment.h"
#include "settings/InvoiceNotePicture.h"
#include "settings/SettingsInput.h"
#include "settings/ccComissionRatesEntry.h"
#include "settings/ccProdcodeCampaignOptions.h"
#include "settings/ccRepDetails.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

const QString wSettings::kSaveError = QStringLiteral("There was an error saving you settings.");
// These names fill the start window menu and are what SaveSettings stores as the start window
// preference; a stored name is matched back ignoring case.
const QString wSettings::kMaildropWindow = QStringLiteral("Letterbox Drops");
const QString wSettings::kCustomerWindow = QStringLiteral("Customers");
const QString wSettings::kInvoicesWindow = QStringLiteral("Invoices");
const QString wSettings::kProductsWindow = QStringLiteral("Products");
const QString wSettings::kCampaignsWindow = QStringLiteral("Campaigns");
const QString wSettings::kDashboardWindow = QStringLiteral("Dashboard");

namespace {

const QString kAutoQtyHelp =
    QStringLiteral("This refers to when you are searching for a product to add to an invoice.");
const QString kSpecialsHelp = QStringLiteral(
    "This determines the ID numbers used when entering specials information. Should be left alone.");
const QString kServiceChargeHelp =
    QStringLiteral("The invoice processing charge added to the total of each invoice.");
const QString kCommissionText = QStringLiteral(
    "This is the rate table used to calculate commissions. It is only used to estimate your cost and "
    "profit for your current order. Some products will use different rates.");

// Days after delivery before an unpaid invoice needs attention.
const SettingsInput::Field kUnpaidDaysField{QStringLiteral("Unpaid days"), 1, Dashboard::kMaxUnpaidDays};

// Rounds to whole cents, halves away from zero: 0.5 gives 50 and 1.234 gives 123, so comparing
// charges this way ignores floating-point noise below half a cent.
qint64 cents(double amount)
{
    return std::llround(amount * 100.0);
}

// Caps the width to the widest expected text plus 12 pixels: "0000" for fields meant for up to
// four digits.
QLineEdit* numberField(const char* name, QWidget* parent, const QString& widest = QStringLiteral("0000000"))
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(widest) + 12);
    return edit;
}

QLabel* wrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// The field's value, or false after the field's message.
bool readField(QWidget* window, QLineEdit* field, const SettingsInput::Field& rule, int* value)
{
    QString message;
    // On a refusal the message is shown and focus and selection go to the field, which validate
    // then uses to find its tab.
    if (SettingsInput::Read(rule, field->text(), value, &message))
        return true;
    Environment::current().showMessage(window, message);
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    return false;
}

} // namespace

// Only builds the widgets; values are put into them later by PopulateCurrentSettings.
wSettings::wSettings(ZRDataSource& data, kovoAccPrefs& prefs, QWidget* parent)
    : QDialog(parent), m_Data(data), m_Prefs(prefs)
{
    setObjectName(QStringLiteral("wSettings"));
    setWindowTitle(QStringLiteral("Preferences"));
    setModal(true);

    tpSettings = new QTabWidget(this);
    tpSettings->setObjectName(QStringLiteral("tpSettings"));
    // The page builders create the fields the constructor connects below, so eSpecialIDStart
    // exists by the time of its textChanged connection.
    tpSettings->addTab(yourInfoPage(), QStringLiteral("Your Info"));
    tpSettings->addTab(optionsPage(), QStringLiteral("Options"));
    tpSettings->addTab(customerPage(), QStringLiteral("Customer"));
    tpSettings->addTab(commissionPage(), QStringLiteral("Commission"));
    tpSettings->addTab(invoicesPage(), QStringLiteral("Invoices"));
    tpSettings->addTab(emailPage(), QStringLiteral("E-mail"));
    // The backups tab is the editor itself, without a wrapping page; it reads and saves the
    // preferences file, not the data file.
    BackupOptions = new ccBackupSettings(this);
    BackupOptions->setObjectName(QStringLiteral("BackupOptions"));
    tpSettings->addTab(BackupOptions, QStringLiteral("Backups"));

    butSave = new QPushButton(QStringLiteral("&Save"), this);
    butSave->setObjectName(QStringLiteral("butSave"));
    butSave->setDefault(true);
    butCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    butCancel->setObjectName(QStringLiteral("butCancel"));
    butCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(butCancel);
    buttons->addWidget(butSave);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tpSettings, 1);
    layout->addLayout(buttons);
    MenuBars::InstallMinimal(this);

    connect(butSave, &QPushButton::clicked, this, &wSettings::SaveSettings);
    connect(butCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Typing past the ceiling replaces the text with kSpecialIDCeiling at once.
    connect(eSpecialIDStart, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (SettingsInput::SpecialIDTooLarge(text))
            eSpecialIDStart->setText(SettingsInput::kSpecialIDCeiling);
    });
}

QWidget* wSettings::yourInfoPage()
{
    auto* page = new QWidget(this);
    // The child editors are built with the data source and later told to read, validate and save
    // their own settings.
    RepDetails = new ccRepDetails(m_Data, page);
    RepDetails->setObjectName(QStringLiteral("RepDetails"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(RepDetails);
    layout->addStretch(1);
    return page;
}

QWidget* wSettings::optionsPage()
{
    auto* page = new QWidget(this);

    mInitialWindow = new QComboBox(page);
    mInitialWindow->setObjectName(QStringLiteral("mInitialWindow"));
    auto* startWindow = new QHBoxLayout;
    startWindow->addWidget(new QLabel(QStringLiteral("Show"), page));
    startWindow->addWidget(mInitialWindow);
    startWindow->addWidget(new QLabel(QStringLiteral("on startup."), page));
    startWindow->addStretch(1);

    cbAutoQty = new QCheckBox(QStringLiteral("Selecting Product Enters Qty of 1"), page);
    cbAutoQty->setObjectName(QStringLiteral("cbAutoQty"));
    cbAutoQty->setToolTip(kAutoQtyHelp);

    stSpecialsTag = new QLabel(QStringLiteral("Specials ID Prefix"), page);
    stSpecialsTag->setObjectName(QStringLiteral("stSpecialsTag"));
    eSpecialIDStart = numberField("eSpecialIDStart", page, QStringLiteral("00000"));
    eSpecialIDStart->setToolTip(kSpecialsHelp);
    stSpecialsTag->setToolTip(kSpecialsHelp);
    stSpecialsTag->setBuddy(eSpecialIDStart);

    stServiceChargeTag = new QLabel(QStringLiteral("Processing Charge"), page);
    stServiceChargeTag->setObjectName(QStringLiteral("stServiceChargeTag"));
    mServiceCharge = new QComboBox(page);
    mServiceCharge->setObjectName(QStringLiteral("mServiceCharge"));
    mServiceCharge->setToolTip(kServiceChargeHelp);
    stServiceChargeTag->setToolTip(kServiceChargeHelp);
    stServiceChargeTag->setBuddy(mServiceCharge);

    ProdCodeCampaignOptions = new ccProdcodeCampaignOptions(m_Data, page);
    ProdCodeCampaignOptions->setObjectName(QStringLiteral("ProdCodeCampaignOptions"));

    auto* numbers = new QGridLayout;
    numbers->addWidget(stSpecialsTag, 0, 0, Qt::AlignRight);
    numbers->addWidget(eSpecialIDStart, 0, 1, Qt::AlignLeft);
    numbers->addWidget(stServiceChargeTag, 1, 0, Qt::AlignRight);
    numbers->addWidget(mServiceCharge, 1, 1, Qt::AlignLeft);
    // Column 2 takes the spare width, keeping the fields at their narrow size.
    numbers->setColumnStretch(2, 1);
    // The same label column as the code and campaign fields below.
    numbers->setColumnMinimumWidth(
        0, stSpecialsTag->fontMetrics().horizontalAdvance(QStringLiteral("Max Campaign Number")));

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(startWindow);
    layout->addWidget(cbAutoQty);
    layout->addSpacing(8);
    layout->addLayout(numbers);
    layout->addSpacing(8);
    layout->addWidget(ProdCodeCampaignOptions, 0, Qt::AlignLeft);
    layout->addStretch(1);

    // Tab moves down the page and on into the product code length field of the child editor.
    setTabOrder(mInitialWindow, cbAutoQty);
    setTabOrder(cbAutoQty, eSpecialIDStart);
    setTabOrder(eSpecialIDStart, mServiceCharge);
    setTabOrder(mServiceCharge, ProdCodeCampaignOptions->eProdCodeLength);
    return page;
}

QWidget* wSettings::customerPage()
{
    auto* page = new QWidget(this);
    eInactiveCust = numberField("eInactiveCust", page, QStringLiteral("0000"));
    eDefaultOrder = numberField("eDefaultOrder", page, QStringLiteral("0000"));

    auto* inactive = new QHBoxLayout;
    inactive->addWidget(new QLabel(QStringLiteral("ordered from the last"), page));
    inactive->addWidget(eInactiveCust);
    inactive->addWidget(new QLabel(QStringLiteral("campaigns"), page));
    inactive->addStretch(1);

    auto* order = new QHBoxLayout;
    auto* orderLabel = new QLabel(QStringLiteral("Default Order #"), page);
    orderLabel->setBuddy(eDefaultOrder);
    order->addWidget(orderLabel);
    order->addWidget(eDefaultOrder);
    order->addStretch(1);

    eUnpaidDays = numberField("eUnpaidDays", page, QStringLiteral("0000"));
    auto* unpaid = new QHBoxLayout;
    auto* unpaidLabel = new QLabel(QStringLiteral("Invoices &unpaid for more than"), page);
    unpaidLabel->setBuddy(eUnpaidDays);
    unpaid->addWidget(unpaidLabel);
    unpaid->addWidget(eUnpaidDays);
    unpaid->addWidget(new QLabel(QStringLiteral("days after delivery need attention (Dashboard)."), page));
    unpaid->addStretch(1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Customers are inactive if they haven't"), page));
    layout->addLayout(inactive);
    layout->addSpacing(12);
    layout->addLayout(order);
    layout->addSpacing(12);
    layout->addLayout(unpaid);
    layout->addStretch(1);
    setTabOrder(eInactiveCust, eDefaultOrder);
    setTabOrder(eDefaultOrder, eUnpaidDays);
    return page;
}

QWidget* wSettings::commissionPage()
{
    auto* page = new QWidget(this);
    ComissionEntry = new ccComissionRatesEntry(m_Data, page);
    ComissionEntry->setObjectName(QStringLiteral("ComissionEntry"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(wrappedLabel(kCommissionText, page));
    layout->addWidget(ComissionEntry, 1);
    return page;
}

QWidget* wSettings::invoicesPage()
{
    auto* page = new QWidget(this);
    eInvoiceNote = new QPlainTextEdit(page);
    eInvoiceNote->setObjectName(QStringLiteral("eInvoiceNote"));
    eInvoiceNote->setTabChangesFocus(true);
    // Six lines tall plus 12 pixels, so the note keeps room for the picture below.
    eInvoiceNote->setMaximumHeight(eInvoiceNote->fontMetrics().lineSpacing() * 6 + 12);
    Canvas1 = new InvoiceNotePicture(page);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(eInvoiceNote);
    layout->addWidget(new QLabel(QStringLiteral("Note to be placed on invoices and order forms."), page));
    layout->addWidget(
        new QLabel(QStringLiteral("It will be located between the guarantee logo and your contact details."), page));
    layout->addWidget(
        new QLabel(QStringLiteral("The text should appear on the invoice as you see it here (line wraps etc)."), page));
    layout->addWidget(Canvas1, 1);
    return page;
}

QWidget* wSettings::emailPage()
{
    auto* page = new QWidget(this);
    eMailSubject = new QLineEdit(page);
    eMailSubject->setObjectName(QStringLiteral("eMailSubject"));
    eMailBody = new QPlainTextEdit(page);
    eMailBody->setObjectName(QStringLiteral("eMailBody"));
    eMailBody->setTabChangesFocus(true);

    auto* form = new QFormLayout;
    auto* subjectLabel = new QLabel(QStringLiteral("Subject:"), page);
    subjectLabel->setBuddy(eMailSubject);
    form->addRow(subjectLabel, eMailSubject);
    auto* bodyLabel = new QLabel(QStringLiteral("Message:"), page);
    bodyLabel->setBuddy(eMailBody);
    form->addRow(bodyLabel, eMailBody);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(wrappedLabel(
        QStringLiteral("The message that goes with an e-mailed invoice. Your e-mail program opens it "
                       "with the invoice attached, so you can still change it before sending."),
        page));
    layout->addLayout(form, 1);
    layout->addWidget(wrappedLabel(
        QStringLiteral("{campaign} is replaced by the invoice's campaign, {name} by the customer's "
                       "name and {rep} by your name."),
        page));
    setTabOrder(eMailSubject, eMailBody);
    return page;
}

void wSettings::BuildStartWindowMenu()
{
    // Cleared first so that running it again does not duplicate items.
    mInitialWindow->clear();
    mInitialWindow->addItems(
        {kMaildropWindow, kCustomerWindow, kInvoicesWindow, kProductsWindow, kCampaignsWindow, kDashboardWindow});
    const QString chosen = m_Prefs.GetPref(QString::fromLatin1(kovoAccPrefs::kStartWindow));
    // A stored name not in the list, or none at all, selects the first item, Letterbox Drops.
    const int index = mInitialWindow->findText(chosen, Qt::MatchFixedString); // ignores case
    mInitialWindow->setCurrentIndex(index >= 0 ? index : 0);
}

// 0.75 gives "0.75", while 0.125, whose cents are not whole (llround gives 13, against 12.5),
// gives "0.125".
QString wSettings::ServiceChargeText(double amount)
{
    // Two decimals as the fixed items show them, unless that would hide part
    // of the stored amount.
    if (static_cast<double>(cents(amount)) == amount * 100.0)
        return QString::number(amount, 'f', 2);
    return QString::number(amount, 'f', QLocale::FloatingPointShortest);
}

// Two fixed amounts; a stored charge matching neither in whole cents is added as a third item and
// chosen. A stored 0.4999999 rounds to 50 cents and selects 0.50.
void wSettings::BuildServiceChargeMenu()
{
    mServiceCharge->clear();
    mServiceCharge->addItem(QStringLiteral("0.50"), 0.5);
    mServiceCharge->addItem(QStringLiteral("0.00"), 0.0);
    const double charge = kovoOptions::ServiceCharge(m_Data);
    for (int i = 0; i < mServiceCharge->count(); ++i) {
        if (cents(mServiceCharge->itemData(i).toDouble()) == cents(charge)) {
            mServiceCharge->setCurrentIndex(i);
            return;
        }
    }
    mServiceCharge->addItem(ServiceChargeText(charge), charge);
    mServiceCharge->setCurrentIndex(mServiceCharge->count() - 1);
}

void wSettings::PopulateCurrentSettings()
{
    BuildStartWindowMenu();
    // Any case of "true" checks the box; SaveSettings writes "True" or "False".
    cbAutoQty->setChecked(
        m_Prefs.GetPref(QString::fromLatin1(kovoAccPrefs::kAutoQuantity)).toLower() == QLatin1String("true"));
    BackupOptions->ReadSavedSettings(m_Prefs);
    eDefaultOrder->setText(QString::number(kovoOptions::DefaultOrderNumber(m_Data)));
    ProdCodeCampaignOptions->ReadSavedSettings();
    // The option holds the full product code and the field shows it in millions: 7000000, or
    // 7250000 by integer division, shows as 7.
    eSpecialIDStart->setText(QString::number(kovoOptions::SpecialProdcodeStart(m_Data) / 1000000));
    BuildServiceChargeMenu();
    eInactiveCust->setText(QString::number(kovoOptions::InactiveLimit(m_Data)));
    eUnpaidDays->setText(QString::number(Dashboard::UnpaidDays(m_Data)));
    ComissionEntry->ReadSavedSettings();
    eInvoiceNote->setPlainText(kovoOptions::InvoiceNote(m_Data));
    eMailSubject->setText(kovoOptions::InvoiceMailSubject(m_Data));
    eMailBody->setPlainText(kovoOptions::InvoiceMailBody(m_Data));
    RepDetails->ReadSavedSettings();
}

void wSettings::showPageOf(QWidget* widget)
{
    // A null widget, or one on no tab, leaves the current tab as it is.
    for (int i = 0; widget && i < tpSettings->count(); ++i) {
        if (tpSettings->widget(i)->isAncestorOf(widget)) {
            tpSettings->setCurrentIndex(i);
            return;
        }
    }
}

// Everything is checked before the first write, so refused input never
// leaves half of the settings stored.
bool wSettings::validate()
{
    // The values read are dropped here; SaveSettings reads the fields again once all pass.
    int unused = 0;
    // && stops at the first refusal, so only one message is shown, in the order of this chain.
    const bool valid = RepDetails->Validate()
                       && readField(this, eSpecialIDStart, SettingsInput::SpecialIDStart(), &unused)
                       && ProdCodeCampaignOptions->Validate()
                       && readField(this, eDefaultOrder, SettingsInput::DefaultOrder(), &unused)
                       && readField(this, eInactiveCust, SettingsInput::InactiveCustomers(), &unused)
                       && readField(this, eUnpaidDays, kUnpaidDaysField, &unused)
                       && ComissionEntry->Validate() && BackupOptions->Validate();
    if (!valid)
        showPageOf(focusWidget());
    return valid;
}

bool wSettings::storeSpecialIDStart()
{
    int millions = 0;
    SettingsInput::WholeNumber(eSpecialIDStart->text(), &millions);
    // The field holds millions: 7 becomes a start of 7000000, compared with the stored start.
    const int start = millions * 1000000;
    // The setter places a new marker special each time it runs: only a new
    // start, or a band still without its marker, needs it.
    if (start == kovoOptions::SpecialProdcodeStart(m_Data) && kovoOptions::SpecialProdcodeStartMarked(m_Data, start))
        return true;
    // The setter is given the value in millions, not the start.
    return kovoOptions::SpecialProdcodeStart(m_Data, millions);
}

bool wSettings::SaveSettings()
{
    if (!validate())
        return false;
    kovoAccPrefs& prefs = m_Prefs;
    int defaultOrder = 0;
    int inactive = 0;
    // Parsed again from fields validate has just accepted.
    SettingsInput::WholeNumber(eDefaultOrder->text(), &defaultOrder);
    SettingsInput::WholeNumber(eInactiveCust->text(), &inactive);
    int unpaidDays = 0;
    SettingsInput::WholeNumber(eUnpaidDays->text(), &unpaidDays);

    // Every option of the data file in one transaction: a failure half-way
    // stores none of them, and what was typed stays for another try.
    kovoOptions::Batch batch;
    // && stops at the first failing step and Store is then skipped. The subject is simplified,
    // collapsing runs of whitespace and line breaks to single spaces, while the note and message
    // body keep their lines; unpaid days go in as statements built by Dashboard.
    const bool collected =
        storeSpecialIDStart() && kovoOptions::ServiceCharge(m_Data, mServiceCharge->currentData().toDouble())
        && ProdCodeCampaignOptions->SaveSettings() && kovoOptions::DefaultOrderNumber(m_Data, defaultOrder)
        && kovoOptions::InactiveLimit(m_Data, inactive)
        && kovoOptions::Write(m_Data, Dashboard::UnpaidDaysStatements(unpaidDays)) && ComissionEntry->SaveSettings()
        && kovoOptions::InvoiceNote(m_Data, eInvoiceNote->toPlainText())
        && kovoOptions::InvoiceMailSubject(m_Data, eMailSubject->text().simplified())
        && kovoOptions::InvoiceMailBody(m_Data, eMailBody->toPlainText()) && RepDetails->SaveSettings();
    // The batch is stored only when every step above succeeded.
    if (!collected || !batch.Store(m_Data)) {
        Environment::current().showMessage(this, kSaveError);
        return false;
    }
    // The preferences file after the data file, which holds what matters.
    // A preference that holds the value already is not written again.
    const auto storePref = [&prefs](const char* key, const QString& value) {
        const QString name = QString::fromLatin1(key);
        // GetPref is compared first: a stored "True" with the box checked skips SetPref.
        return prefs.GetPref(name) == value || prefs.SetPref(name, value);
    };
    if (!storePref(kovoAccPrefs::kStartWindow, mInitialWindow->currentText())
        || !storePref(kovoAccPrefs::kAutoQuantity,
                      cbAutoQty->isChecked() ? QStringLiteral("True") : QStringLiteral("False"))
        || !BackupOptions->SaveSettings(prefs)) {
        Environment::current().showMessage(this, kSaveError);
        return false;
    }
    accept();
    return true;
}

// Closing from the menu cancels, as the Cancel button does.
void wSettings::_FileClose_Action()
{
    reject();
}
