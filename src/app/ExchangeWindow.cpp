/*
 * Implements the one-run exchange window as a stacked widget with an export page (index 0) and an
 * import page (index 1). StartExport and StartImport pick the page and Setup fills it, while
 * subclasses supply the campaign rows and the reading and writing of the file. A run disables its
 * buttons, sets m_Running through a scoped rollback, shows a progress bar and calls WriteFile or
 * ReadFile. It then closes on success or reports the Result. While m_Running is set, clicks, ticks
 * and close requests are ignored.
 */
#include "app/ExchangeWindow.h"

#include "app/App.h"
#include "data/SafeFile.h"
#include "data/ZRDataSource.h"
#include "platform/BusyCursor.h"
#include "platform/Environment.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QVBoxLayout>

// Shown alone, or, for the create and export errors, followed by ". " and the failure detail, as
// in ExportData.
const QString ExchangeWindow::kImportError = QStringLiteral("There was an error importing the data");
const QString ExchangeWindow::kCreateError = QStringLiteral("There was an error creating the data file");
const QString ExchangeWindow::kExportError = QStringLiteral("There was an error exporting the data");
const QString ExchangeWindow::kDataFileRefused =
    QStringLiteral("That is the open data file. Choose another name for the export.");
const QString ExchangeWindow::kTooNew =
    QStringLiteral("This file was made by a newer version of Kovo Accounts. Nothing was imported.");

namespace {

// Column indices of lbeCampaigns: the tick box is in 0, and the campaign text, with its row data
// under Qt::UserRole, is in 1.
enum Column { ColumnTick, ColumnCampaign };

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QPushButton* button(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QProgressBar* progressBar(const char* name, QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    // Progress bars stay hidden except during a run, when ExportData or ImportData shows them.
    bar->setVisible(false);
    return bar;
}

} // namespace

ExchangeWindow::ExchangeWindow(const QString& positionKey, const Texts& texts, QWidget* parent)
    : DocumentWindow(positionKey, Bar::Minimal, parent), m_Texts(texts)
{
    setObjectName(positionKey);
    setWindowTitle(texts.title);

    pInOut = new QStackedWidget(this);
    pInOut->setObjectName(QStringLiteral("pInOut"));
    setCentralWidget(pInOut);

    // Page 0: export.
    auto* exportPage = new QWidget(pInOut);
    lbeCampaigns = new QTreeWidget(exportPage);
    lbeCampaigns->setObjectName(QStringLiteral("lbeCampaigns"));
    lbeCampaigns->setColumnCount(2);
    lbeCampaigns->setHeaderLabels({QStringLiteral("X"), QStringLiteral("Campaign")});
    lbeCampaigns->setRootIsDecorated(false);
    lbeCampaigns->setUniformRowHeights(true);
    lbeCampaigns->header()->setStretchLastSection(true);
    // The tick column is sized to its contents and the campaign column stretches over the rest.
    lbeCampaigns->header()->setSectionResizeMode(ColumnTick, QHeaderView::ResizeToContents);
    beAllCampaign = button(QStringLiteral("&All"), "beAllCampaign", exportPage);
    beExport = button(QStringLiteral("E&xport"), "beExport", exportPage);
    beExport->setDefault(true);
    beCancel = button(QStringLiteral("Ca&ncel"), "beCancel", exportPage);
    pbExport = progressBar("pbExport", exportPage);

    // Left empty here; a subclass adds its options through ExportOptions(), which places them
    // between the heading and the campaigns label.
    m_ExportOptions = new QVBoxLayout;
    auto* campaignsLabel = new QLabel(QStringLiteral("&Campaigns:"), exportPage);
    campaignsLabel->setBuddy(lbeCampaigns);
    auto* exportButtons = new QHBoxLayout;
    exportButtons->addWidget(beAllCampaign);
    exportButtons->addStretch(1);
    exportButtons->addWidget(beCancel);
    exportButtons->addWidget(beExport);
    auto* exportLayout = new QVBoxLayout(exportPage);
    exportLayout->addWidget(heading(texts.exportHeading, exportPage));
    exportLayout->addLayout(m_ExportOptions);
    exportLayout->addWidget(campaignsLabel);
    exportLayout->addWidget(lbeCampaigns, 1);
    exportLayout->addWidget(pbExport);
    exportLayout->addLayout(exportButtons);
    pInOut->addWidget(exportPage);

    // Page 1: import.
    auto* importPage = new QWidget(pInOut);
    // Placeholder texts until SetImportFile and ShowImportStats replace them.
    stiFileName = new QLabel(QStringLiteral("Unknown"), importPage);
    stiFileName->setObjectName(QStringLiteral("stiFileName"));
    eiPath = new QLineEdit(importPage);
    eiPath->setObjectName(QStringLiteral("eiPath"));
    eiPath->setReadOnly(true);
    biSelectFile = button(QStringLiteral("&Select"), "biSelectFile", importPage);
    biImport = button(QStringLiteral("&Import"), "biImport", importPage);
    biImport->setDefault(true);
    biCancel = button(QStringLiteral("Ca&ncel"), "biCancel", importPage);
    stiInfo = new QLabel(QStringLiteral("Info about the selected file goes here."), importPage);
    stiInfo->setObjectName(QStringLiteral("stiInfo"));
    stiInfo->setWordWrap(true);
    stiInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The preview lines can be selected with the mouse but not edited.
    stiInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pbImport = progressBar("pbImport", importPage);

    auto* fileGrid = new QGridLayout;
    fileGrid->addWidget(new QLabel(QStringLiteral("File to Import:"), importPage), 0, 0);
    fileGrid->addWidget(stiFileName, 0, 1);
    fileGrid->addWidget(biSelectFile, 0, 2);
    auto* locationLabel = new QLabel(QStringLiteral("&Location:"), importPage);
    locationLabel->setBuddy(eiPath);
    fileGrid->addWidget(locationLabel, 1, 0);
    fileGrid->addWidget(eiPath, 1, 1, 1, 2);
    fileGrid->setColumnStretch(1, 1);
    auto* importButtons = new QHBoxLayout;
    importButtons->addStretch(1);
    importButtons->addWidget(biCancel);
    importButtons->addWidget(biImport);
    auto* importLayout = new QVBoxLayout(importPage);
    importLayout->addWidget(heading(texts.importHeading, importPage));
    importLayout->addLayout(fileGrid);
    importLayout->addWidget(stiInfo, 1);
    importLayout->addWidget(pbImport);
    importLayout->addLayout(importButtons);
    pInOut->addWidget(importPage);

    resize(380, 420);

    // itemChanged also fires for changes to the text column, so CheckSelection filters on the
    // column. Setup and tickAll block the tree's signals and set beExport themselves.
    connect(lbeCampaigns, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* row, int column) {
        CheckSelection(lbeCampaigns->indexOfTopLevelItem(row), column);
    });
    connect(lbeCampaigns, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* row, int) { toggleRow(row); });
    connect(beAllCampaign, &QPushButton::clicked, this, &ExchangeWindow::tickAll);
    connect(beExport, &QPushButton::clicked, this, &ExchangeWindow::ExportData);
    // Cancel on either page closes the window; closeEvent refuses the close while a run is active.
    connect(beCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(biSelectFile, &QPushButton::clicked, this, &ExchangeWindow::SelectImportFile);
    connect(biImport, &QPushButton::clicked, this, &ExchangeWindow::ImportData);
    connect(biCancel, &QPushButton::clicked, this, &QWidget::close);
}

void ExchangeWindow::StartExport()
{
    // The page must be current before Setup, which fills whichever page is showing.
    pInOut->setCurrentIndex(0);
    Setup();
    bringToFront();
}

void ExchangeWindow::StartImport(const QString& file)
{
    // StartImport with no file calls Setup on page 1, which asks for a file at once. A cancelled
    // choice then closes the window through SetImportFile.
    pInOut->setCurrentIndex(1);
    if (file.isEmpty())
        Setup();
    else
        SetImportFile(file);
}

void ExchangeWindow::Setup()
{
    if (pInOut->currentIndex() == 0) {
        // Blocking signals keeps the check states set by AddCampaignRow from calling
        // CheckSelection once per row during the refill.
        const QSignalBlocker quiet(lbeCampaigns);
        lbeCampaigns->clear();
        ListCampaigns();
        // Every new row starts unticked, so there is nothing to export until a tick is set.
        beExport->setEnabled(false);
    } else {
        biImport->setEnabled(false);
        // The import page always starts by asking for a file, and the answer goes through
        // SetImportFile.
        SelectImportFile();
    }
}

void ExchangeWindow::AddCampaignRow(const QString& text, const QVariant& data)
{
    auto* row = new QTreeWidgetItem(lbeCampaigns);
    // Without ItemIsUserCheckable the tick box would show, but the user could not toggle it.
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    row->setCheckState(ColumnTick, Qt::Unchecked);
    row->setText(ColumnCampaign, text);
    // The row data is handed back unchanged, in list order, to WriteFile through tickedRows.
    row->setData(ColumnCampaign, Qt::UserRole, data);
}

QList<QVariant> ExchangeWindow::tickedRows() const
{
    QList<QVariant> ticked;
    for (int i = 0; i < lbeCampaigns->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = lbeCampaigns->topLevelItem(i);
        if (row->checkState(ColumnTick) == Qt::Checked)
            ticked << row->data(ColumnCampaign, Qt::UserRole);
    }
    return ticked;
}

void ExchangeWindow::CheckSelection(int row, int column)
{
    // Changes to the text column, items that are not top-level rows (index -1) and changes during
    // a run leave the button as it is.
    if (column != ColumnTick || row < 0 || m_Running)
        return;
    beExport->setEnabled(!tickedRows().isEmpty());
}

void ExchangeWindow::toggleRow(QTreeWidgetItem* row)
{
    if (!row || m_Running)
        return;
    row->setCheckState(ColumnTick, row->checkState(ColumnTick) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void ExchangeWindow::tickAll()
{
    {
        // Signals stay blocked for the loop, so no per-row tickedRows scan runs. The button is set
        // once afterwards and is enabled only when there is at least one row.
        const QSignalBlocker quiet(lbeCampaigns);
        for (int i = 0; i < lbeCampaigns->topLevelItemCount(); ++i)
            lbeCampaigns->topLevelItem(i)->setCheckState(ColumnTick, Qt::Checked);
    }
    beExport->setEnabled(lbeCampaigns->topLevelItemCount() > 0);
}

ExchangeFile::Progress ExchangeWindow::progressOn(QProgressBar* bar)
{
    return [bar](int value, int maximum) {
        if (bar->maximum() != maximum)
            bar->setMaximum(maximum);
        const int before = bar->value();
        // A value above the maximum is clamped: with maximum 40, a call with 45 shows 40. A
        // changed maximum is applied before the value.
        bar->setValue(qMin(value, maximum));
        // The bar repaints only when its value moved and it is visible, so calls that do not move
        // the bar cost no paint.
        if (bar->value() != before && bar->isVisible())
            bar->repaint();
    };
}

void ExchangeWindow::setExportButtons(bool enabled)
{
    // The campaign list is disabled along with the buttons, so the ticks cannot change while they
    // are being written.
    for (QWidget* control : {static_cast<QWidget*>(beExport), static_cast<QWidget*>(beCancel),
                             static_cast<QWidget*>(beAllCampaign), static_cast<QWidget*>(lbeCampaigns)})
        control->setEnabled(enabled);
    // Re-enabling reapplies the tick rule: Export stays off while no row is ticked.
    if (enabled)
        beExport->setEnabled(!tickedRows().isEmpty());
}

void ExchangeWindow::setImportButtons(bool enabled)
{
    for (QPushButton* control : {biImport, biCancel, biSelectFile})
        control->setEnabled(enabled);
    // Import is enabled only once a file has been chosen.
    if (enabled)
        biImport->setEnabled(!m_File.isEmpty());
}

bool ExchangeWindow::ExportData()
{
    if (m_Running)
        return false;
    const QList<QVariant> ticked = tickedRows();
    if (ticked.isEmpty())
        return false;
    ZRDataSource* data = App::DataSource();
    if (!data)
        return false;
    // The buttons are disabled before the file dialog opens, and each early return below turns
    // them back on.
    setExportButtons(false);

    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The proposed path is the kind's file name in the user's Documents folder, filtered by the
    // kind's extension.
    QString file = Environment::current().saveFileName(this, m_Texts.title,
                                                       QDir(folder).filePath(m_Texts.proposedName),
                                                       QStringLiteral("*") + m_Texts.extension);
    // An empty name returns with the page usable again and nothing written.
    if (file.isEmpty()) {
        setExportButtons(true);
        return false;
    }
    // With extension ".x", "plans" becomes "plans.x", while "plans.txt" keeps its own suffix.
    if (QFileInfo(file).suffix().isEmpty())
        file += m_Texts.extension;
    // Writing over the open data file is refused before anything is written.
    if (ExchangeFile::IsOpenDataFile(*data, file)) {
        Environment::current().showMessage(this, kDataFileRefused);
        setExportButtons(true);
        return false;
    }
    // m_File records the export target too, not only an import file.
    m_File = file;

    Result result;
    {
        // The rollback clears m_Running when the block ends, even when WriteFile throws, so the
        // window can be closed again. The busy cursor ends the same way.
        QScopedValueRollback<bool> running(m_Running, true);
        const BusyCursor busy;
        pbExport->setValue(0);
        pbExport->setVisible(true);
        result = WriteFile(file, ticked, progressOn(pbExport));
        pbExport->setVisible(false);
    }
    // Done closes the window. Every other result shows a warning and leaves the page usable for
    // another attempt.
    switch (result) {
    case Result::Done:
        close();
        return true;
    case Result::CannotCreate:
        Environment::current().showMessage(
            this, kCreateError + QStringLiteral(". ") + SafeFile::FailureMessage(file, ExchangeFile::LastCreateFailure()),
            Environment::MessageKind::Warning);
        break;
    default:
        Environment::current().showMessage(
            this, kExportError + QStringLiteral(". ") + SafeFile::FailureMessage(file, ExchangeFile::LastCreateFailure()),
            Environment::MessageKind::Warning);
        break;
    }
    setExportButtons(true);
    return false;
}

void ExchangeWindow::SelectImportFile()
{
    if (m_Running)
        return;
    // Whatever the dialog returns goes to SetImportFile, where an empty name closes the window.
    SetImportFile(Environment::current().openFileName(this, m_Texts.title));
}

void ExchangeWindow::SetImportFile(const QString& file)
{
    if (file.isEmpty()) {
        close();
        return;
    }
    const QFileInfo info(file);
    // The path is stored as an absolute path. The location field shows it in full, while
    // stiFileName shows only the file name.
    m_File = info.absoluteFilePath();
    pInOut->setCurrentIndex(1);
    stiFileName->setText(info.fileName());
    eiPath->setText(m_File);
    setImportButtons(true);
    // ShowImportStats may refuse the file, clearing m_File and closing the window. The check below
    // then skips bringing a closed window forward.
    ShowImportStats();
    if (!m_File.isEmpty()) {
        bringToFront();
        biImport->setFocus();
    }
}

void ExchangeWindow::ShowImportStats()
{
    ZRDataSource* data = App::DataSource();
    // Without an open data source nothing is previewed, and stiInfo keeps its earlier text.
    if (!data || m_File.isEmpty())
        return;
    QStringList lines;
    QString refusal;
    // Any result other than Done refuses the file, and the warning carries the subclass's reason
    // when it gave one.
    if (PreviewFile(m_File, &lines, &refusal) != Result::Done) {
        Environment::current().showMessage(this, badFileMessage(refusal), Environment::MessageKind::Warning);
        m_File.clear();
        close();
        return;
    }
    // An empty preview leaves stiInfo's previous text in place.
    if (!lines.isEmpty())
        stiInfo->setText(m_Texts.infoPrefix + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
    stiInfo->setVisible(true);
}

bool ExchangeWindow::ImportData()
{
    if (m_Running)
        return false;
    // With no file yet the user is asked once. A cancelled choice ends here, and SetImportFile has
    // then already closed the window.
    if (m_File.isEmpty()) {
        SelectImportFile();
        if (m_File.isEmpty())
            return false;
    }
    if (!App::DataSource())
        return false;
    setImportButtons(false);

    Result result;
    QString note;
    {
        // As in ExportData, the rollback and busy cursor end with the block even when ReadFile
        // throws.
        QScopedValueRollback<bool> running(m_Running, true);
        const BusyCursor busy;
        pbImport->setValue(0);
        pbImport->setVisible(true);
        result = ReadFile(m_File, progressOn(pbImport), &note);
        pbImport->setVisible(false);
    }
    switch (result) {
    case Result::Done:
        // imported is emitted before the note and the close, so listeners refresh while this
        // window still exists.
        emit imported();
        if (!note.isEmpty())
            Environment::current().showMessage(this, note);
        close();
        return true;
    // A cancelled read keeps the window and the chosen file for another try. Every other failure
    // clears the file and closes the window.
    case Result::Cancelled:
        setImportButtons(true);
        return false;
    case Result::BadFile:
        Environment::current().showMessage(this, badFileMessage(note), Environment::MessageKind::Warning);
        break;
    case Result::TooNew:
        Environment::current().showMessage(this, kTooNew);
        break;
    default:
        Environment::current().showMessage(this, kImportError);
        break;
    }
    m_File.clear();
    close();
    return false;
}

QString ExchangeWindow::badFileMessage(const QString& reason) const
{
    // A reason such as "row 4: no name" yields the kind's badFile text, a blank line, then that
    // reason.
    return reason.isEmpty() ? m_Texts.badFile : m_Texts.badFile + QStringLiteral("\n\n") + reason;
}

void ExchangeWindow::closeEvent(QCloseEvent* event)
{
    if (m_Running) { // a run ends on its own; it is never left half-way
        // Ignoring the event keeps the window open, and DocumentWindow's closing signal is not
        // sent.
        event->ignore();
        return;
    }
    DocumentWindow::closeEvent(event);
}
