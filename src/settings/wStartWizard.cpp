/*
 * Builds the first-run wizard as a stack of pages, each made by newPage as explanatory text above
 * the page's controls, with Previous and Next stepping through them by index. The settings
 * containers and the invoice note are filled by PopulateCurrentSettings. The overridden done is
 * the single exit, whether the dialog is accepted, rejected or closed: it validates, saves once
 * and stays open on the page of any refused field. The campaign, import and start buttons only
 * emit signals for the application to act on, and the passphrase page stores its passphrase
 * through PasswordCommands as soon as it is set.
 */
#include "settings/wStartWizard.h"

#include "app/MenuBars.h"
#include "campaigns/wCampaignList.h"
#include "data/DataFilePassphrase.h"
#include "data/ZRDataSource.h"
#include "data/kovoOptions.h"
#include "platform/Environment.h"
#include "settings/InvoiceNotePicture.h"
#include "settings/PasswordCommands.h"
#include "settings/ccPassphraseEntry.h"
#include "settings/ccComissionRatesEntry.h"
#include "settings/ccProdcodeCampaignOptions.h"
#include "settings/ccRepDetails.h"
#include "settings/wSettings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <functional>

namespace {

// Auto-default is off, so Return never presses whichever button has focus; only the explicit
// default (Next, or Set Password on its page) answers it.
QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

wStartWizard::wStartWizard(ZRDataSource& data, QWidget* parent) : QDialog(parent), m_Data(data)
{
    setObjectName(QStringLiteral("wStartWizard"));
    setWindowTitle(QStringLiteral("First Steps"));
    // Modal to no window: the windows it opens must take input.
    setWindowModality(Qt::WindowModal);

    pSteps = new QStackedWidget(this);
    pSteps->setObjectName(QStringLiteral("pSteps"));

    // The first page holds only text; step is reused for each later page's layout.
    QVBoxLayout* step = newPage({QStringLiteral("Welcome to Kovo Accounts."), QString(),
                             QStringLiteral("There are a few things that need to be setup to get you started."),
                             QString(), QStringLiteral("Here I will step you through the essentials."), QString(),
                             QStringLiteral("You can find more detailed information about these and all other "
                                            "parts of Kovo Accounts in the online help which you can access "
                                            "from the help menu.")});

    step = newPage({QStringLiteral("To start things off let's enter your details."),
                    QStringLiteral("The name, address and phone numbers you enter in these preferences will be "
                                   "displayed on any invoices and order forms you print out for your customers."),
                    QString(),
                    QStringLiteral("If you don't wish to print invoices and keep using Kovo supplied paperwork "
                                   "you may skip this step. ")});
    // The layout's parentWidget() is the page widget, so each container is a direct child of its
    // page; validate depends on this to find the page index of a refused container.
    RepDetails = new ccRepDetails(m_Data, step->parentWidget());
    RepDetails->setObjectName(QStringLiteral("RepDetails"));
    step->addWidget(RepDetails);

    step = newPage({QStringLiteral("Kovo Accounts has been developed within the Australian market."),
                    QStringLiteral("If you live in Australia you can leave these as they are."), QString(),
                    QStringLiteral("For Kovo Reps in other countries you may need to adjust these to suit what is "
                                   "used within your country.")});
    ProdcodeCampaignOptions = new ccProdcodeCampaignOptions(m_Data, step->parentWidget());
    ProdcodeCampaignOptions->setObjectName(QStringLiteral("ProdcodeCampaignOptions"));
    step->addWidget(ProdcodeCampaignOptions, 0, Qt::AlignLeft);

    step = newPage({QStringLiteral("Again if you live in Australia you can leave these as they are, otherwise "
                                   "adjust these to the commission levels offered in your country.")});
    ComissionEntry = new ccComissionRatesEntry(m_Data, step->parentWidget());
    ComissionEntry->setObjectName(QStringLiteral("ComissionEntry"));
    step->addWidget(ComissionEntry, 1);

    step = newPage({QStringLiteral("You only need to adjust this if you plan to print your invoices and order "
                                   "forms."),
                    QString(), QStringLiteral("You may also just leave it as it is."), QString(),
                    QStringLiteral("This is the note to be placed on invoices and order forms."),
                    QStringLiteral("It will be located between the guarantee logo and your contact details."),
                    QStringLiteral("The text should appear on the invoice as you see it here (line wraps etc)."),
                    QString(), QStringLiteral("You may also change this at any time.")});
    eInvoiceNote = new QPlainTextEdit(step->parentWidget());
    eInvoiceNote->setObjectName(QStringLiteral("eInvoiceNote"));
    eInvoiceNote->setTabChangesFocus(true);
    // The field is capped at six text lines plus 12 pixels of frame, for example 6 × 16 + 12 = 108
    // pixels with a 16-pixel line spacing, leaving the rest of the page to the preview.
    eInvoiceNote->setMaximumHeight(eInvoiceNote->fontMetrics().lineSpacing() * 6 + 12);
    Canvas1 = new InvoiceNotePicture(step->parentWidget());
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    step->addWidget(eInvoiceNote);
    // Stretch 1 lets the picture take the page's spare height.
    step->addWidget(Canvas1, 1);

    step = newPage({QStringLiteral("You need to enter some campaign details to get started."), QString(),
                    QStringLiteral("You should at least enter one campaign (the current one) to get started and "
                                   "then fill in other campaign dates later when you have the dates for them."),
                    QString(), QStringLiteral("The list of campaign dates is always available from the data menu.")});
    bOpenCampaigns = button(QStringLiteral("&Open Campaign List"), "bOpenCampaigns", step->parentWidget());
    step->addWidget(bOpenCampaigns, 0, Qt::AlignLeft);

    step = newPage({QStringLiteral("Finally you will need some product details."), QString(),
                    QStringLiteral("For Australian reps you will have a file with this program to get started. "
                                   "Updates can be purchased as they are released."),
                    QString(),
                    QStringLiteral("For reps in other countries I hope to make product lists available for you as "
                                   "well, if not then getting someone else to make them available."),
                    QString(),
                    QStringLiteral("You may import the product list that comes with the program to see how it all "
                                   "works.")});
    bImportProducts = button(QStringLiteral("&Import Products"), "bImportProducts", step->parentWidget());
    step->addWidget(bImportProducts, 0, Qt::AlignLeft);

    step = newPage({QStringLiteral("You may protect the data file with a passphrase of your own."), QString(),
                    QStringLiteral("Without one, the data file is encrypted with a key built into the program: "
                                   "anyone who has the program and the file can read your customers' details. "
                                   "With one, only someone who knows the passphrase can open it."),
                    QString(),
                    QStringLiteral("You may skip this step and set a passphrase later with File > Set Password…")});
    PassphraseEntry = new ccPassphraseEntry(step->parentWidget());
    PassphraseEntry->setObjectName(QStringLiteral("PassphraseEntry"));
    bSetPassword = button(QStringLiteral("&Set Password"), "bSetPassword", step->parentWidget());
    lbPasswordSet = new QLabel(QStringLiteral("The data file is encrypted with your passphrase."), step->parentWidget());
    lbPasswordSet->setObjectName(QStringLiteral("lbPasswordSet"));
    step->addWidget(PassphraseEntry);
    step->addWidget(bSetPassword, 0, Qt::AlignLeft);
    step->addWidget(lbPasswordSet);

    step = newPage({QStringLiteral("Now you are ready to start entering your data."), QString(),
                    QStringLiteral("You can either start by entering some customer details or you can start with "
                                   "entering invoices."),
                    QStringLiteral("As you enter invoices you can enter new customer details as you go.")});
    bShowCustomers = button(QStringLiteral("Start with C&ustomer Details"), "bShowCustomers", step->parentWidget());
    bShowInvoices = button(QStringLiteral("Start with In&voices"), "bShowInvoices", step->parentWidget());
    auto* start = new QHBoxLayout;
    start->addWidget(bShowCustomers);
    start->addWidget(bShowInvoices);
    start->addStretch(1);
    step->addLayout(start);

    // The table and the picture take the room of their pages; the rest sit at the top.
    for (int i = 0; i < pSteps->count(); ++i) {
        // The static_cast holds because newPage always gives a page a QVBoxLayout. The pages of
        // the commission table and the note picture are skipped because those widgets already
        // carry stretch 1.
        QWidget* page = pSteps->widget(i);
        if (!page->isAncestorOf(ComissionEntry) && !page->isAncestorOf(Canvas1))
            static_cast<QVBoxLayout*>(page->layout())->addStretch(1);
    }

    bPrevious = button(QStringLiteral("&Previous"), "bPrevious", this);
    bNext = button(QStringLiteral("&Next"), "bNext", this);
    bNext->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bPrevious);
    buttons->addWidget(bNext);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pSteps, 1);
    layout->addLayout(buttons);
    MenuBars::InstallMinimal(this);
    resize(600, 560);

    // No bounds check is needed: showPage ignores indexes outside 0 to kLastPage, and
    // EnableButtons disables the button at each end.
    connect(bNext, &QPushButton::clicked, this, [this] { showPage(page() + 1); });
    connect(bPrevious, &QPushButton::clicked, this, [this] { showPage(page() - 1); });
    connect(bOpenCampaigns, &QPushButton::clicked, this, &wStartWizard::campaignListRequested);
    connect(PassphraseEntry, &ccPassphraseEntry::changed, this, &wStartWizard::enablePassphrase);
    connect(bSetPassword, &QPushButton::clicked, this, &wStartWizard::setPassphrase);
    connect(bImportProducts, &QPushButton::clicked, this, &wStartWizard::productImportRequested);
    // The first window to work in; the wizard's work is done (and saved).
    connect(bShowCustomers, &QPushButton::clicked, this, [this] {
        // close() goes through QDialog's reject to the overridden done, which validates and saves
        // before the window goes.
        emit customersRequested();
        close();
    });
    connect(bShowInvoices, &QPushButton::clicked, this, [this] {
        emit invoicesRequested();
        close();
    });
}

// The lines are joined with newlines, so an empty QString gives a blank line: {"A", "", "B"} shows
// as A, a blank line, then B. The 8-pixel spacing separates the text from the page's controls.
QVBoxLayout* wStartWizard::newPage(const QStringList& lines)
{
    auto* page = new QWidget(pSteps);
    auto* text = new QLabel(lines.join(QLatin1Char('\n')), page);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(text);
    layout->addSpacing(8);
    pSteps->addWidget(page);
    return layout;
}

void wStartWizard::Open()
{
    // The page is shown before the settings are read, so the buttons and focus are set for page 0
    // whatever page was last shown.
    showPage(0);
    PopulateCurrentSettings();
}

int wStartWizard::page() const
{
    return pSteps->currentIndex();
}

void wStartWizard::showPage(int page)
{
    // Valid pages run from 0 to kLastPage (8); anything else leaves the current page as it is.
    if (page < 0 || page > kLastPage)
        return;
    pSteps->setCurrentIndex(page);
    // Runs on every page change because the default button depends on whether the passphrase page
    // is current.
    EnableButtons();
    // The keyboard goes on in the page's first field (the focus would stay
    // on a hidden page otherwise).
    QWidget* shown = pSteps->currentWidget();
    // The walk follows the focus chain from the page widget and stops once it leaves the page's
    // descendants or returns to the page. The first tab-focusable, visible and enabled control
    // gets focus; a page with only text leaves focus unchanged.
    for (QWidget* next = shown->nextInFocusChain(); next != shown && shown->isAncestorOf(next);
         next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(shown) && next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            break;
        }
    }
}

void wStartWizard::EnableButtons()
{
    // Previous is off on page 0 and Next on the last page.
    bPrevious->setEnabled(page() > 0);
    bNext->setEnabled(page() < kLastPage);
    enablePassphrase();
}

void wStartWizard::enablePassphrase()
{
    // A file with a passphrase already gets it changed from the File menu.
    const bool held = DataFilePassphrase::IsHeld();
    // While a passphrase is held, the entry is disabled and only the label saying so is shown.
    PassphraseEntry->setEnabled(!held);
    lbPasswordSet->setVisible(held);
    // Set Password needs both no passphrase held and an entry that the container accepts.
    bSetPassword->setEnabled(!held && PassphraseEntry->isAcceptable());
    // Return sets the passphrase once it is typed twice; otherwise it goes on.
    const bool setOnReturn = page() == kPassphrasePage && bSetPassword->isEnabled();
    bSetPassword->setDefault(setOnReturn);
    bNext->setDefault(!setOnReturn);
}

void wStartWizard::setPassphrase()
{
    // The guard covers a call while the button is disabled, so nothing is applied unless the entry
    // is acceptable and no passphrase is held.
    if (!bSetPassword->isEnabled())
        return;
    QByteArray passphrase = PassphraseEntry->takePassphrase();
    PasswordCommands::Apply(this, m_Data, passphrase);
    // The passphrase bytes are wiped right after Apply, whatever its outcome, and the refresh then
    // disables the entry if a passphrase is now held.
    DataFilePassphrase::Wipe(passphrase);
    enablePassphrase();
}

void wStartWizard::PopulateCurrentSettings()
{
    // Each container reloads its own saved values; the note comes from the stored options.
    RepDetails->ReadSavedSettings();
    ProdcodeCampaignOptions->ReadSavedSettings();
    ComissionEntry->ReadSavedSettings();
    eInvoiceNote->setPlainText(kovoOptions::InvoiceNote(m_Data));
}

bool wStartWizard::validate()
{
    // Checks run in this order, and the first container that refuses input decides the page shown.
    // The invoice note has no check.
    const std::pair<QWidget*, std::function<bool()>> checks[] = {
        {RepDetails, [this] { return RepDetails->Validate(); }},
        {ProdcodeCampaignOptions, [this] { return ProdcodeCampaignOptions->Validate(); }},
        {ComissionEntry, [this] { return ComissionEntry->Validate(); }},
    };
    for (const auto& [container, check] : checks) {
        if (!check()) {
            // The container's parent is its page (see the constructor), so indexOf gives that
            // page's index for showPage.
            showPage(pSteps->indexOf(container->parentWidget()));
            return false;
        }
    }
    return true;
}

bool wStartWizard::SaveSettings()
{
    kovoOptions::Batch batch;
    // The && chain stops at the first store that fails, so the later stores and batch.Store are
    // skipped. batch.Store runs only after all four earlier stores have succeeded.
    const bool saved = RepDetails->SaveSettings() && ProdcodeCampaignOptions->SaveSettings()
                       && ComissionEntry->SaveSettings() && kovoOptions::InvoiceNote(m_Data, eInvoiceNote->toPlainText())
                       && batch.Store(m_Data);
    if (!saved)
        Environment::current().showMessage(this, wSettings::kSaveError);
    return saved;
}

bool wStartWizard::saveOnClose()
{
    // False only when validation refuses input. A failed store has already been reported by
    // SaveSettings and does not keep the wizard open.
    if (!validate())
        return false;
    SaveSettings();
    return true;
}

void wStartWizard::done(int result)
{
    // m_Closed makes the save happen only once, however many times done is reached.
    if (!m_Closed) {
        if (!saveOnClose())
            return;
        m_Closed = true;
    }
    QDialog::done(result);
}

void wStartWizard::_FileClose_Action()
{
    // Takes the same path as the close box: reject, then done, then validation and the save.
    close();
}
