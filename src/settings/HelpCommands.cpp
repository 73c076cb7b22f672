/*
 * Builds the links behind the Help menu's support commands and shows the about box. A support
 * preference that is blank falls back to the built-in web page or mail address.
 */
#include "settings/HelpCommands.h"

#include "data/kovoAccPrefs.h"
#include "platform/Environment.h"
#include "settings/wAboutBox.h"

#include <QUrlQuery>

namespace HelpCommands {

namespace {
const QString kDefaultSupportWeb = QStringLiteral("https://www.kovoaccounts.com.au/support");
const QString kDefaultSupportEMail = QStringLiteral("support@kovoaccounts.com.au");
} // namespace

QUrl SupportWebAddress(kovoAccPrefs& prefs)
{
    // A preference holding only spaces counts as unset.
    const QString configured = prefs.GetPref(QStringLiteral("SupportWeb")).trimmed();
    return QUrl(configured.isEmpty() ? kDefaultSupportWeb : configured);
}

QUrl SupportMailMessage(kovoAccPrefs& prefs)
{
    QString address = prefs.GetPref(QStringLiteral("SupportEMail")).trimmed();
    if (address.isEmpty())
        address = kDefaultSupportEMail;
    QUrl url(QStringLiteral("mailto:") + address);
    // The subject and body are query items, which QUrlQuery encodes, so the mail program opens
    // with both filled in.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Kovo Accounts Help"));
    query.addQueryItem(QStringLiteral("body"), QStringLiteral("I need some help"));
    url.setQuery(query);
    return url;
}

void ShowAbout(QWidget* parent)
{
    wAboutBox about(parent);
    Environment::current().runModal(&about);
}

} // namespace HelpCommands
