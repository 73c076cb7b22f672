#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

class App;
class QWidget;

// Hands documents to the App when it can take them: not before start-up has
// finished and not while a modal window waits for the user. Documents that
// another start of the program handed over bring the window they opened in
// (a window or a dialog such as the postcode import) to the front.
class DocumentQueue : public QObject
{
public:
    explicit DocumentQueue(App* app) : m_App(app) {}

    void add(const QStringList& files);
    // Start-up has finished: documents are delivered from now on.
    void setReady();

protected:
    // Notes the window that a document opened, to bring that one forward.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void deliverSoon();
    void deliver();
    // Another start of the program asked for it: show the user this one,
    // with the window its documents opened in front.
    static void raiseFrontWindow(QWidget* opened);

    QPointer<App> m_App;
    QPointer<QWidget> m_Opened;
    QStringList m_Files;
    bool m_Ready = false;
    bool m_Wanted = false;
};
