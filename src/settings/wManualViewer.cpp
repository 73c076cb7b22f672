#include "settings/wManualViewer.h"

#include "platform/Environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>

const QString wManualViewer::kHelpFolderName = QStringLiteral("Help");
const QString wManualViewer::kHelpIndexName = QStringLiteral("index.html");
const QString wManualViewer::kInitialTitle = QStringLiteral("Kovo Accounts User's Manual");

wManualViewer::wManualViewer(QWidget* parent)
    : DocumentWindow(QStringLiteral("wManV"), Bar::Full, parent)
{
    setObjectName(QStringLiteral("wManualViewer"));
    setWindowTitle(kInitialTitle);

    hvManual = new QTextBrowser(this);
    hvManual->setObjectName(QStringLiteral("hvManual"));
    // Pages of the manual open here; web and mail links go to the desktop.
    hvManual->setOpenLinks(false);
    setCentralWidget(hvManual);
    resize(720, 640);

    connect(hvManual, &QTextBrowser::anchorClicked, this, &wManualViewer::linkClicked);
    connect(hvManual, &QTextBrowser::sourceChanged, this, &wManualViewer::pageChanged);

    ShowManual();
}

QString wManualViewer::HelpFolder()
{
    QStringList candidates;
    const QString configured = qEnvironmentVariable("KOVO_HELP_DIR");
    if (!configured.isEmpty())
        candidates << configured;
    const QDir programFolder(QCoreApplication::applicationDirPath());
    // Beside the program in the build; where the install rules put it, as
    // seen from the installed program (/usr/bin -> /usr/share/kovo-accounts).
    candidates << programFolder.filePath(kHelpFolderName)
               << programFolder.filePath(QStringLiteral(KOVO_INSTALLED_HELP_FROM_PROGRAM));
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate).isDir())
            return QDir(candidate).canonicalPath();
    }
    return QString();
}

void wManualViewer::ShowManual()
{
    const QString folder = HelpFolder();
    if (folder.isEmpty())
        return;
    const QString index = QDir(folder).filePath(kHelpIndexName);
    if (!QFileInfo(index).isFile())
        return;
    hvManual->setSource(QUrl::fromLocalFile(index));
}

void wManualViewer::linkClicked(const QUrl& link)
{
    if (link.isLocalFile() || link.isRelative()) {
        hvManual->setSource(hvManual->source().resolved(link));
        return;
    }
    Environment::current().openUrlOrShowAddress(this, link);
}

void wManualViewer::pageChanged()
{
    const QString title = hvManual->documentTitle().trimmed();
    if (!title.isEmpty())
        setWindowTitle(title);
}
