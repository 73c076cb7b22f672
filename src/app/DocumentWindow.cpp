/*
 * Builds the behaviour shared by the main windows. The constructor picks one of three menu bars,
 * keeps the geometry under a key, binds F1 to the manual and re-titles the window on each
 * data-file change. The title the desktop shows is set on the native window handle, so
 * windowTitle() stays the plain title, and event() repeats this after every title change or show.
 * closeEvent emits closing at most once, and only for an accepted close.
 */
#include "app/DocumentWindow.h"

#include "app/App.h"
#include "app/MenuBars.h"
#include "app/ServerCommands.h"
#include "app/WindowPosition.h"
#include "data/ZRDataSource.h"
#include "settings/HelpPages.h"
#include "settings/wManualViewer.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QShortcut>
#include <QWindow>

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
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &DocumentWindow::showHelp);
    if (App* app = App::instance())
        connect(app, &App::dataFileChanged, this, &DocumentWindow::showDataFileInTitle);
}

QString DocumentWindow::TitleWithDataFile(const QString& title)
{
    const App* app = App::instance();
    const ZRDataSource* data = app ? app->openDataSource() : nullptr;
    QString file = data ? QFileInfo(data->DatabaseName()).fileName() : QString();
    // For a server source, the name from ServerCommands replaces the file part of DatabaseName.
    if (data && data->SourceType() == ZRDataSource::ServerSource)
        file = ServerCommands::SourceName(*data);
    if (file.isEmpty())
        return title;
    // With title "Campaigns" and file "data.kdf" this yields "Campaigns — data.kdf". An empty
    // title gives just "data.kdf", and an empty file name leaves the title unchanged.
    return title.isEmpty() ? file : title + QStringLiteral(" \u2014 ") + file;
}

void DocumentWindow::showDataFileInTitle()
{
    // Before the first show there is no native window yet; the Show event handled in event() sets
    // the title then.
    if (QWindow* handle = windowHandle())
        handle->setTitle(TitleWithDataFile(windowTitle()));
}

bool DocumentWindow::event(QEvent* event)
{
    const bool result = QMainWindow::event(event);
    // Qt gives the desktop the plain title on these; the file name follows.
    if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::Show)
        showDataFileInTitle();
    return result;
}

QString DocumentWindow::positionKey() const
{
    return m_Position->key();
}

void DocumentWindow::bringToFront()
{
    show();
    // show() alone leaves a minimized window minimized, so showNormal restores it before it is
    // raised and activated.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

QString DocumentWindow::helpPage() const
{
    return HelpPages::ForWindow(this);
}

void DocumentWindow::showHelp()
{
    if (App* app = App::instance())
        app->ShowManual()->ShowPage(helpPage());
}

void DocumentWindow::_FileClose_Action()
{
    close();
}

void DocumentWindow::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    // The m_Closing flag keeps a second accepted close, arriving before the deferred deletion,
    // from emitting closing twice.
    if (event->isAccepted() && !m_Closing) {
        m_Closing = true;
        emit closing();
    }
}
