#include "app/DocumentWindow.h"

#include "app/MenuBars.h"
#include "app/WindowPosition.h"

#include <QCloseEvent>

DocumentWindow::DocumentWindow(const QString& positionKey, Bar bar, QWidget* parent)
    : QMainWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    if (bar == Bar::Full)
        MenuBars::InstallMenuBar1(this);
    else if (bar == Bar::Entry)
        MenuBars::InstallEntryMenu(this);
    else
        MenuBars::InstallMinimal(this);
    m_Position = WindowPosition::Keep(this, positionKey);
}

QString DocumentWindow::positionKey() const
{
    return m_Position->key();
}

void DocumentWindow::bringToFront()
{
    show();
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void DocumentWindow::_FileClose_Action()
{
    close();
}

void DocumentWindow::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted() && !m_Closing) {
        m_Closing = true;
        emit closing();
    }
}
