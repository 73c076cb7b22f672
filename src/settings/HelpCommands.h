#pragma once

#include <QUrl>

class QWidget;
class kovoAccPrefs;

// The Help menu's commands that leave the program: the support web page and
// a new support e-mail, from the preferences "SupportWeb" and "SupportEMail"
// when set.
namespace HelpCommands {

QUrl SupportWebAddress(kovoAccPrefs& prefs);
QUrl SupportMailMessage(kovoAccPrefs& prefs);

// The about box, modal over parent.
void ShowAbout(QWidget* parent);

} // namespace HelpCommands
