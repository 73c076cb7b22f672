#pragma once

#include "app/DocumentWindow.h"

#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextBrowser;
class QUrl;
class QWidget;

// The user manual: the HTML pages of the "Help" folder shipped beside the
// program. Beside the page, the contents list (the chapters the index page
// links to); above it, Back and Forward; Ctrl+F shows the find bar. One
// viewer at most (App::ShowManual); it stays open when another data file is
// opened.
class wManualViewer : public DocumentWindow
{
    Q_OBJECT
public:
    static const QString kHelpFolderName;
    static const QString kHelpIndexName;
    static const QString kInitialTitle;
    static const QString kNotFound;

    explicit wManualViewer(QWidget* parent = nullptr);

    // Loads the manual's index page; leaves the viewer empty, without a word,
    // when the manual is not installed.
    void ShowManual();

    // Shows page ("orders.html" or "orders.html#search") of the manual; the
    // index page when there is no such page.
    void ShowPage(const QString& page);

    // Where the manual is looked for, first match wins: $KOVO_HELP_DIR, the
    // "Help" folder beside the program, and the installed data folder
    // (../share/kovo-accounts/Help from the installed program, as the build
    // sets it from its install folders).
    static QString HelpFolder();

    // The chapters of the manual: the pages its index links to, in order, as
    // (page file, title) pairs.
    static QList<QPair<QString, QString>> Chapters(const QString& helpFolder);

    QTextBrowser* viewer() const { return hvManual; }

    bool FollowsDataFile() const override { return true; }

private:
    void linkClicked(const QUrl& link);
    void pageChanged(const QUrl& page);
    void fillContents();
    void chapterChosen();
    void showFind();
    void find(bool backward);

    QListWidget* lbContents;
    QTextBrowser* hvManual;
    QPushButton* bBack;
    QPushButton* bForward;
    QWidget* findBar;
    QLineEdit* efFind;
    QLabel* stFindResult;
};
