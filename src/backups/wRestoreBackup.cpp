/*
 * Lets the user pick an automatic backup of the data file to restore. Each time the dialog is
 * shown, fill lists the backups of the backup folder, and of the second folder when it is present,
 * newest first, and starts a zero-interval timer. readNextContents then reads one backup's
 * customers, invoices and last invoice per tick. restoreChosen asks for confirmation, keeps the
 * chosen path in m_Chosen and accepts the dialog; the restore itself is not done here.
 */
#include "backups/wRestoreBackup.h"

#include "backups/BackupCheck.h"
#include "backups/BackupFolder.h"
#include "platform/Environment.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("Restore from Backup");
const QString kConfirm = QStringLiteral(
    "Restore the backup made %1? The data file %2 is replaced by it. A backup of the data file as it is now is made first.");
const QString kSecondMissing = QStringLiteral("The second backup folder %1 is not present: backups are not copied there until it is.");
const QString kNoBackups = QStringLiteral("There are no automatic backups of this data file yet.");
const QString kUnreadable = QStringLiteral("unreadable");

} // namespace

wRestoreBackup::wRestoreBackup(const BackupSettings& settings, const QString& dataFile, QWidget* parent)
    : QDialog(parent)
    , m_Settings(settings)
    , m_DataFile(dataFile)
{
    setObjectName(QStringLiteral("wRestoreBackup"));
    setWindowTitle(kTitle);

    auto* intro = new QLabel(QStringLiteral("&Backups of %1:").arg(QFileInfo(dataFile).fileName()), this);
    lbBackups = new QTreeWidget(this);
    lbBackups->setObjectName(QStringLiteral("lbBackups"));
    lbBackups->setRootIsDecorated(false);
    lbBackups->setUniformRowHeights(true);
    lbBackups->setHeaderLabels({QStringLiteral("Made"), QStringLiteral("Size"), QStringLiteral("Customers"),
                                QStringLiteral("Invoices"), QStringLiteral("Last invoice"), QStringLiteral("Folder")});
    lbBackups->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    intro->setBuddy(lbBackups);

    tSecondFolder = new QLabel(this);
    tSecondFolder->setObjectName(QStringLiteral("tSecondFolder"));
    tSecondFolder->setWordWrap(true);
    tSecondFolder->hide();

    auto* buttons = new QDialogButtonBox(this);
    bRestore = buttons->addButton(QStringLiteral("&Restore"), QDialogButtonBox::AcceptRole);
    bRestore->setObjectName(QStringLiteral("bRestore"));
    bRestore->setDefault(true);
    // Enabled only once a row is current; fill makes the first row current, which enables it.
    bRestore->setEnabled(false);
    bCancel = buttons->addButton(QDialogButtonBox::Cancel);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    connect(bRestore, &QPushButton::clicked, this, &wRestoreBackup::restoreChosen);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lbBackups, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { bRestore->setEnabled(item != nullptr); });
    // Activating a row, by double-click or Enter as the platform decides, asks the same question
    // as the button.
    connect(lbBackups, &QTreeWidget::itemActivated, this, &wRestoreBackup::restoreChosen);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(lbBackups);
    layout->addWidget(tSecondFolder);
    layout->addWidget(buttons);
    resize(720, 360);

    // Interval 0 fires whenever the event loop is idle, so the files are read one at a time
    // without blocking the dialog.
    m_Contents.setInterval(0);
    connect(&m_Contents, &QTimer::timeout, this, &wRestoreBackup::readNextContents);
}

void wRestoreBackup::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Called on every show, so a reopened dialog lists the folders as they are now.
    fill();
}

void wRestoreBackup::fill()
{
    // The timer is stopped before clear so no tick reads rows that are being removed.
    m_Contents.stop();
    lbBackups->clear();
    QList<BackupEntry> entries = BackupFolder::list(m_Settings.folderFor(m_DataFile), m_DataFile);
    const QString second = m_Settings.secondFolder.trimmed();
    const bool secondPresent = !second.isEmpty() && QFileInfo(second).isDir();
    if (secondPresent)
        entries += BackupFolder::list(second, m_DataFile);
    // stable_sort keeps a backup from the main folder ahead of its copy in the second folder when
    // both have the same time; the Folder column tells them apart.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const BackupEntry& a, const BackupEntry& b) { return a.made > b.made; });
    const QLocale locale;
    for (const BackupEntry& entry : std::as_const(entries)) {
        auto* item = new QTreeWidgetItem(lbBackups);
        // The full path is stored on the Made cell and read back by readNextContents and
        // restoreChosen.
        item->setData(ColMade, Qt::UserRole, entry.path);
        // Backups are named to the minute: no seconds shown.
        item->setText(ColMade, locale.toString(entry.made.date(), QLocale::ShortFormat) + QLatin1Char(' ')
                                   + locale.toString(entry.made.time(), QLocale::ShortFormat));
        item->setText(ColSize, locale.formattedDataSize(entry.size));
        item->setTextAlignment(ColSize, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(ColFolder, QDir::toNativeSeparators(QFileInfo(entry.path).absolutePath()));
    }
    // The missing second folder takes precedence over the empty-list message, since one label
    // shows both.
    if (!second.isEmpty() && !secondPresent) {
        tSecondFolder->setText(kSecondMissing.arg(QDir::toNativeSeparators(second)));
        tSecondFolder->show();
    } else if (entries.isEmpty()) {
        tSecondFolder->setText(kNoBackups);
        tSecondFolder->show();
    } else {
        tSecondFolder->hide();
    }
    if (lbBackups->topLevelItemCount() > 0)
        lbBackups->setCurrentItem(lbBackups->topLevelItem(0));
    lbBackups->setFocus();
    m_NextContents = 0;
    m_Contents.start();
}

void wRestoreBackup::readNextContents()
{
    // Past the last row the timer stops; each fill resets m_NextContents to 0.
    if (m_NextContents >= lbBackups->topLevelItemCount()) {
        m_Contents.stop();
        return;
    }
    QTreeWidgetItem* item = lbBackups->topLevelItem(m_NextContents++);
    const QString file = item->data(ColMade, Qt::UserRole).toString();
    const BackupCheck::Contents contents = BackupCheck::ReadContents(file, BackupCheck::KeyOf(file));
    const QLocale locale;
    if (!contents.read) {
        // Only the Customers cell says unreadable; the other cells stay empty.
        item->setText(ColCustomers, kUnreadable);
        return;
    }
    item->setText(ColCustomers, locale.toString(contents.customers));
    item->setText(ColInvoices, locale.toString(contents.invoices));
    // With no invoices the date is null and the cell stays empty.
    item->setText(ColLastInvoice, contents.lastInvoice.isValid()
                                      ? locale.toString(contents.lastInvoice, QLocale::ShortFormat)
                                      : QString());
    for (int column : {ColCustomers, ColInvoices})
        item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
}

void wRestoreBackup::restoreChosen()
{
    QTreeWidgetItem* item = lbBackups->currentItem();
    if (!item)
        return;
    const QString question = kConfirm.arg(item->text(ColMade), QDir::toNativeSeparators(m_DataFile));
    if (!Environment::current().askYesNo(this, question))
        return;
    // No more files are read once a backup is chosen.
    m_Contents.stop();
    m_Chosen = item->data(ColMade, Qt::UserRole).toString();
    accept();
}
