/*
 * Shows a fixed help window about the postcode list. It holds rich text on what the list does and
 * how to import it, a link to the postal service's postcode data page and an OK button. The label
 * does not open the link itself; linkActivated passes it to Environment::openUrlOrShowAddress. The
 * window deletes itself when closed, so each press of ? in the import window builds a new one.
 */
#include "postcodes/wPostcodeInfo.h"

#include "app/MenuBars.h"
#include "platform/Environment.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The link label's href is built from this address.
QUrl wPostcodeInfo::PostcodePage()
{
    return QUrl(QStringLiteral(
        "https://auspost.com.au/business/marketing-and-communications/access-data-and-insights/"
        "address-data/postcode-data"));
}

wPostcodeInfo::wPostcodeInfo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("wPostcodeInfo"));
    setWindowTitle(QStringLiteral("About Postcodes"));
    setAttribute(Qt::WA_DeleteOnClose);

    stInfo = new QLabel(this);
    stInfo->setObjectName(QStringLiteral("stInfo"));
    stInfo->setWordWrap(true);
    stInfo->setTextFormat(Qt::RichText);
    stInfo->setText(QStringLiteral(
        "<p>The postcode list fills in the postcode for you when you enter an address: type the "
        "suburb, and the postcode (and the suburb's spelling and state) are completed from the "
        "list. Without the list, postcodes have to be typed by hand.</p>"
        "<p>Australia Post offers two postcode lists: the full list, and a smaller list like the "
        "one in its postcode booklet. Either can be used; the full list also holds many "
        "special-purpose postcodes, such as those of post office boxes and large mail "
        "receivers.</p>"
        "<p>The list only needs to be imported once, or again when you start delivering in a "
        "newly developed area whose suburb is not in your list yet.</p>"
        "<p>To import the list:</p>"
        "<ol>"
        "<li>Download the postcode data file from Australia Post's website (the link "
        "below).</li>"
        "<li>Choose where to save the file; it comes as a zip archive.</li>"
        "<li>Unzip the file.</li>"
        "<li>Choose Import, then Postcodes from the File menu, and select the unzipped file.</li>"
        "</ol>"));

    stPostLink = new QLabel(this);
    stPostLink->setObjectName(QStringLiteral("stPostLink"));
    stPostLink->setTextFormat(Qt::RichText);
    // Both mouse and keyboard can activate the link, so Tab and Return reach it too.
    stPostLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse
                                        | Qt::LinksAccessibleByKeyboard);
    // Left off so that a click reaches linkActivated below rather than being opened by Qt
    // directly.
    stPostLink->setOpenExternalLinks(false);
    stPostLink->setText(QStringLiteral("<a href=\"%1\">Australia Post postcode data</a>")
                            .arg(PostcodePage().toString()));
    connect(stPostLink, &QLabel::linkActivated, this, [this](const QString& link) {
        Environment::current().openUrlOrShowAddress(this, QUrl(link));
    });

    bOK = new QPushButton(QStringLiteral("&OK"), this);
    bOK->setObjectName(QStringLiteral("bOK"));
    bOK->setDefault(true);
    // OK closes the window, and because of WA_DeleteOnClose this also deletes it.
    connect(bOK, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(stPostLink);
    buttons->addStretch();
    buttons->addWidget(bOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stInfo, 1);
    layout->addLayout(buttons);
    MenuBars::InstallMinimal(this);
    resize(460, 380);
}
