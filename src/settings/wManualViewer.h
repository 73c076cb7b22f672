#pragma once

#include "app/DocumentWindow.h"

#include <QString>

class QTextBrowser;
class QUrl;

// The user manual: the HTML pages of the "Help" folder shipped beside the
// program, starting at its index page. One viewer at most (App::ShowManual);
// it stays open when another data file is opened.
class wManualViewer : public DocumentWindow
{
    Q_OBJECT
public:
    static const QString kHelpFolderName;
    static const QString kHelpIndexName;
    static const QString kInitialTitle;

    explicit wManualViewer(QWidget* parent = nullptr);

    // Loads the manual's index page; leaves the viewer empty, without a word,
    // when the manual is not installed.
    void ShowManual();

    // Where the manual is looked for, first match wins: $KOVO_HELP_DIR, the
    // "Help" folder beside the program, and the installed data folder
    // (../share/kovo-accounts/Help from the installed program, as the build
    // sets it from its install folders).
    static QString HelpFolder();

    QTextBrowser* viewer() const { return hvManual; }

    bool RefreshForNewDataFile() override { return true; }

private:
    void linkClicked(const QUrl& link);
    void pageChanged();

    QTextBrowser* hvManual;
};
