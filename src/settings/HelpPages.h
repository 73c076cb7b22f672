#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Which page of the manual explains which window: F1 in a window opens it.
namespace HelpPages {

struct Entry
{
    const char* windowClass; // the window's class name
    QString title;           // a window of that class showing this title; empty for any
    QString page;            // the manual page, relative to its folder
};

// Every window with a page of its own, in the order of the manual.
const QList<Entry>& Table();

// The page for window: the first entry that matches its class (and title),
// else the manual's index page.
QString ForWindow(const QWidget* window);

} // namespace HelpPages
