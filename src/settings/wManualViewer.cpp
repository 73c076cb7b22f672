/*
 * A window shows the HTML manual from the help folder in a text browser, with a contents list
 * beside it, back and forward buttons and a find bar. HelpFolder picks the folder, Chapters reads
 * the chapter links of its index page, and fillContents turns them into list items that each carry
 * a page file name. ShowPage, clicked links and chosen chapters open pages through setSource, and
 * pageChanged then moves the list's selection to the page shown. The find bar searches the shown
 * page and wraps round at its ends.
 */
#include "settings/wManualViewer.h"

#include "platform/Environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>

const QString wManualViewer::kHelpFolderName = QStringLiteral("Help");
const QString wManualViewer::kHelpIndexName = QStringLiteral("index.html");
const QString wManualViewer::kInitialTitle = QStringLiteral("Kovo Accounts User's Manual");
const QString wManualViewer::kNotFound = QStringLiteral("Not found");

namespace {

// The find field: Return finds the next match, Shift+Return the one before,
// Escape puts the bar away.
class FindField : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    // Both callbacks are called without a check, so they are set right after the field is made.
    std::function<void(bool)> onFind;
    std::function<void()> onDone;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            onFind(event->modifiers() & Qt::ShiftModifier);
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            onDone();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

QString pageFile(const QUrl& url)
{
    return QFileInfo(url.toLocalFile()).fileName();
}

} // namespace

wManualViewer::wManualViewer(QWidget* parent)
    : DocumentWindow(QStringLiteral("wManV"), Bar::Full, parent)
{
    setObjectName(QStringLiteral("wManualViewer"));
    setWindowTitle(kInitialTitle);

    bBack = new QPushButton(QStringLiteral("< &Back"));
    bBack->setObjectName(QStringLiteral("bBack"));
    bBack->setShortcut(QKeySequence::Back);
    bBack->setEnabled(false);
    bForward = new QPushButton(QStringLiteral("F&orward >"));
    bForward->setObjectName(QStringLiteral("bForward"));
    bForward->setShortcut(QKeySequence::Forward);
    bForward->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bBack);
    buttons->addWidget(bForward);
    buttons->addStretch();

    lbContents = new QListWidget;
    lbContents->setObjectName(QStringLiteral("lbContents"));
    hvManual = new QTextBrowser;
    hvManual->setObjectName(QStringLiteral("hvManual"));
    // Pages of the manual open here; web and mail links go to the desktop.
    hvManual->setOpenLinks(false);
    auto* split = new QSplitter;
    split->addWidget(lbContents);
    split->addWidget(hvManual);
    split->setStretchFactor(1, 1);
    split->setSizes({240, 600});

    auto* findField = new FindField;
    findField->onFind = [this](bool backward) { find(backward); };
    findField->onDone = [this] {
        findBar->hide();
        hvManual->setFocus();
    };
    efFind = findField;
    efFind->setObjectName(QStringLiteral("efFind"));
    efFind->setClearButtonEnabled(true);
    stFindResult = new QLabel;
    stFindResult->setObjectName(QStringLiteral("stFindResult"));
    auto* findLabel = new QLabel(QStringLiteral("&Find:"));
    findLabel->setBuddy(efFind);
    findBar = new QWidget;
    auto* findRow = new QHBoxLayout(findBar);
    findRow->setContentsMargins(0, 0, 0, 0);
    findRow->addWidget(findLabel);
    findRow->addWidget(efFind, 1);
    findRow->addWidget(stFindResult);
    findBar->hide();

    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addLayout(buttons);
    column->addWidget(split, 1);
    column->addWidget(findBar);
    setCentralWidget(page);
    resize(840, 640);

    auto* findKey = new QShortcut(QKeySequence::Find, this);
    connect(findKey, &QShortcut::activated, this, &wManualViewer::showFind);
    connect(bBack, &QPushButton::clicked, hvManual, &QTextBrowser::backward);
    connect(bForward, &QPushButton::clicked, hvManual, &QTextBrowser::forward);
    connect(hvManual, &QTextBrowser::backwardAvailable, bBack, &QPushButton::setEnabled);
    connect(hvManual, &QTextBrowser::forwardAvailable, bForward, &QPushButton::setEnabled);
    connect(hvManual, &QTextBrowser::anchorClicked, this, &wManualViewer::linkClicked);
    connect(hvManual, &QTextBrowser::sourceChanged, this, &wManualViewer::pageChanged);
    connect(lbContents, &QListWidget::itemActivated, this, &wManualViewer::chapterChosen);
    connect(lbContents, &QListWidget::itemClicked, this, &wManualViewer::chapterChosen);

    // Called after the connections, so the first page's sourceChanged already selects "Contents"
    // in the list.
    ShowManual();
}

QString wManualViewer::HelpFolder()
{
    QStringList candidates;
    // A folder named in the environment is tried first, then the two folders relative to the
    // program. The first that exists is returned in canonical form; an empty result makes ShowPage
    // do nothing.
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

QList<QPair<QString, QString>> wManualViewer::Chapters(const QString& helpFolder)
{
    QList<QPair<QString, QString>> chapters;
    QFile index(QDir(helpFolder).filePath(kHelpIndexName));
    if (!index.open(QIODevice::ReadOnly))
        return chapters;
    // A chapter is a link to a whole page; links to a place in a page are
    // its sections.
    static const QRegularExpression link(QStringLiteral("<a href=\"([^\"#:]+\\.html)\">([^<]+)</a>"));
    QStringList seen;
    for (auto match = link.globalMatch(QString::fromUtf8(index.readAll())); match.hasNext();) {
        const auto found = match.next();
        // A page linked more than once keeps the title of its first link.
        if (seen.contains(found.captured(1)))
            continue;
        seen << found.captured(1);
        chapters.append({found.captured(1), found.captured(2).simplified()});
    }
    return chapters;
}

void wManualViewer::fillContents()
{
    lbContents->clear();
    const QString folder = HelpFolder();
    // "Contents" always comes first and points at the index page, so the list has one item even
    // when no chapter is found.
    auto* contents = new QListWidgetItem(QStringLiteral("Contents"), lbContents);
    contents->setData(Qt::UserRole, kHelpIndexName);
    for (const auto& [page, title] : Chapters(folder)) {
        auto* chapter = new QListWidgetItem(title, lbContents);
        chapter->setData(Qt::UserRole, page);
    }
}

void wManualViewer::ShowManual()
{
    ShowPage(kHelpIndexName);
}

void wManualViewer::ShowPage(const QString& page)
{
    const QString folder = HelpFolder();
    if (folder.isEmpty())
        return;
    // The list is built on the first page shown once a help folder is found; since "Contents" is
    // always added, later calls skip this.
    if (lbContents->count() == 0)
        fillContents();
    const QDir help(folder);
    // The page is resolved against the index page's address, so a bare file name lands in the help
    // folder. A missing page falls back to the index, and with no index nothing changes.
    const QUrl wanted = QUrl::fromLocalFile(help.filePath(kHelpIndexName)).resolved(QUrl(page));
    if (QFileInfo(wanted.toLocalFile()).isFile())
        hvManual->setSource(wanted);
    else if (QFileInfo(help.filePath(kHelpIndexName)).isFile())
        hvManual->setSource(QUrl::fromLocalFile(help.filePath(kHelpIndexName)));
}

void wManualViewer::linkClicked(const QUrl& link)
{
    // With link opening turned off, every click arrives here. A file link or a relative one is
    // resolved against the page shown, so "#totals" on orders.html opens orders.html#totals.
    if (link.isLocalFile() || link.isRelative()) {
        hvManual->setSource(hvManual->source().resolved(link));
        return;
    }
    Environment::current().openUrlOrShowAddress(this, link);
}

void wManualViewer::pageChanged(const QUrl& page)
{
    const QString title = hvManual->documentTitle().trimmed();
    if (!title.isEmpty())
        setWindowTitle(title);
    // The contents list shows where the reader is.
    // The browser's history is brought up to date after this signal, so
    // the new page is the one it names.
    const QString current = pageFile(page);
    // Pages are compared by file name only, so any place within a page selects that page's
    // chapter. A page not in the list clears the selection.
    for (int row = 0; row < lbContents->count(); ++row) {
        if (lbContents->item(row)->data(Qt::UserRole).toString() == current) {
            // The list announces nothing while its selection is moved here.
            const QSignalBlocker quiet(lbContents);
            lbContents->setCurrentRow(row);
            return;
        }
    }
    lbContents->clearSelection();
}

void wManualViewer::chapterChosen()
{
    if (QListWidgetItem* item = lbContents->currentItem()) {
        const QString page = item->data(Qt::UserRole).toString();
        // An activation and a click can both arrive for one choice. The page is loaded again only
        // when it differs from the one shown, or when the address shown has a fragment, so the
        // chapter opens at its top.
        if (page != pageFile(hvManual->source()) || !hvManual->source().fragment().isEmpty())
            ShowPage(page);
    }
}

void wManualViewer::showFind()
{
    findBar->show();
    efFind->setFocus();
    efFind->selectAll();
}

void wManualViewer::find(bool backward)
{
    const QString text = efFind->text();
    if (text.isEmpty())
        return;
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    bool found = hvManual->find(text, flags);
    if (!found) {
        // Wrap round to the other end of the page.
        QTextCursor restart(hvManual->document());
        restart.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        // The reader's cursor is kept so that a failed second search leaves the view and selection
        // where they were.
        const QTextCursor before = hvManual->textCursor();
        hvManual->setTextCursor(restart);
        found = hvManual->find(text, flags);
        if (!found)
            hvManual->setTextCursor(before);
    }
    // The label is cleared on a match and reads kNotFound only when neither pass matched.
    stFindResult->setText(found ? QString() : kNotFound);
}
