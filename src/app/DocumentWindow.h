#pragma once

#include <QMainWindow>
#include <QString>

class WindowPosition;

// The base of every document window (lists, reports, viewers) and editor:
//  - the full menu bar (or the short one for editors, or the Entry bar for
//    the product entry windows),
//  - its position and size kept under its key (WindowPosition),
//  - "&Close" (`_FileClose_Action`) closes it,
//  - the desktop's title bar shows its title with the open data file's name
//    ("Campaigns — KovoAccData.kdf"); windowTitle() stays the plain title,
//  - it is deleted when closed, and says so with `closing` first, which the
//    App's window registry uses to empty the window's slot,
//  - F1 opens the manual at the window's page (helpPage).
// Menu commands of the window are its slots named after the item (see
// CommandDispatch.h); an editor that must not be left by quitting declares
// `bool _FileQuit_Enabled() { return false; }`.
//
//     class wProducts : public DocumentWindow {
//         wProducts() : DocumentWindow(QStringLiteral("wProducts")) { ... }
//     };
class DocumentWindow : public QMainWindow
{
    Q_OBJECT
public:
    enum class Bar { Full, Minimal, Entry };

    explicit DocumentWindow(const QString& positionKey, Bar bar = Bar::Full,
                            QWidget* parent = nullptr);

    QString positionKey() const;

    // Shows the window, raises it and makes it the active window.
    void bringToFront();

    // Whether the window stays open when another data file is opened: it
    // shows no data of the file, or it reaches the data through the App and
    // refreshes itself in RefreshForNewDataFile. Every other window holds the
    // data source it was given and is closed before that source is.
    virtual bool FollowsDataFile() const { return false; }
    // Called for each window that follows the data file once another data
    // file has been opened.
    virtual void RefreshForNewDataFile() {}

    bool isClosing() const { return m_Closing; }

    // The manual page that explains this window (HelpPages).
    virtual QString helpPage() const;

    // The title the desktop shows for a window titled title.
    static QString TitleWithDataFile(const QString& title);

public slots:
    void _FileClose_Action();
    // Opens the manual at helpPage().
    void showHelp();

signals:
    // The window is closing (its close was accepted) and will be deleted.
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void showDataFileInTitle();

    WindowPosition* m_Position;
    bool m_Closing = false;
};
