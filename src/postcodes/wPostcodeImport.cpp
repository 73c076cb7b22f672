/*
 * Drives the postcode import window. A file is chosen through askForFile, either by Setup or by
 * the Select button, and SetImportFile shows it and enables Import only when the file exists.
 * ImportData hands the file to Postcodes::Importer and wires up three callbacks: progress goes to
 * the bar, the partial-list question goes to a yes/no prompt, and the cancel check reads
 * m_CancelRequested, which Cancel sets. m_Importing is shared state: while it is set, Cancel
 * becomes a stop request, closeEvent refuses to close and a second ImportData returns at once.
 * Each Importer result ends in a text in stiInfo, a warning box, or, on success, the imported
 * signal and closing.
 */
#include "postcodes/wPostcodeImport.h"

#include "app/MenuBars.h"
#include "app/WindowPosition.h"
#include "platform/BusyCursor.h"
#include "platform/Environment.h"
#include "platform/InputGate.h"
#include "postcodes/Postcodes.h"
#include "postcodes/wPostcodeInfo.h"

#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

QString wPostcodeImport::NoPostcodesMessage()
{
    return QStringLiteral(
        "The file holds no postcodes. Choose the unzipped postcode file of Australia Post: "
        "a header line and at least four columns (postcode, suburb, state, comments).");
}

QString wPostcodeImport::ImportedMessage(int count)
{
    // A count of 1 gets the singular text. %L1 formats other counts with the locale's digit
    // grouping, so 15000 shows as "15,000" in an English locale.
    return count == 1 ? QStringLiteral("1 postcode imported.")
                      : QStringLiteral("%L1 postcodes imported.").arg(count);
}

QString wPostcodeImport::NotFoundMessage(const QString& file)
{
    // The path is shown with the platform's own separators, the form the user sees in file
    // dialogs.
    return QStringLiteral("The file %1 was not found.").arg(QDir::toNativeSeparators(file));
}

QString wPostcodeImport::PartialQuestion(const Postcodes::Importer::Shortfall& shortfall)
{
    // The shortfall sentence comes first, then the question. With shortfall.imported 1200 it asks
    // whether the postcodes of the 1200 lines before the stopping line should replace the list.
    return Postcodes::Importer::ShortfallMessage(shortfall)
           + QStringLiteral("\n\nReplace the postcode list with the postcodes of the %1 lines "
                            "before it?")
                 .arg(shortfall.imported);
}

wPostcodeImport::wPostcodeImport(ZRDataSource& data, QWidget* parent) : QDialog(parent), m_Data(data)
{
    setObjectName(QStringLiteral("wPostcodeImport"));
    setWindowTitle(QStringLiteral("Postcode Import"));
    // Deleted when closed, so each import needs a new window; the lambdas below capture this and
    // go with it.
    setAttribute(Qt::WA_DeleteOnClose);

    pImport = new QGroupBox(QStringLiteral("Import Postcode Options"), this);
    pImport->setObjectName(QStringLiteral("pImport"));

    stiFileName = new QLabel(QStringLiteral("Unknown"), pImport);
    stiFileName->setObjectName(QStringLiteral("stiFileName"));
    eiPath = new QLineEdit(pImport);
    eiPath->setObjectName(QStringLiteral("eiPath"));
    eiPath->setReadOnly(true);
    biSelectFile = new QPushButton(QStringLiteral("&Select"), pImport);
    biSelectFile->setObjectName(QStringLiteral("biSelectFile"));
    biImport = new QPushButton(QStringLiteral("&Import"), pImport);
    biImport->setObjectName(QStringLiteral("biImport"));
    // Import stays disabled until SetImportFile is given a file that exists.
    biImport->setEnabled(false);
    biImport->setDefault(true);
    biCancel = new QPushButton(QStringLiteral("&Cancel"), pImport);
    biCancel->setObjectName(QStringLiteral("biCancel"));
    // Not an auto-default, so Return still presses Import while Cancel has the focus.
    biCancel->setAutoDefault(false);
    stiInfo = new QLabel(pImport);
    stiInfo->setObjectName(QStringLiteral("stiInfo"));
    stiInfo->setWordWrap(true);
    pbImport = new QProgressBar(pImport);
    pbImport->setObjectName(QStringLiteral("pbImport"));
    pbImport->setVisible(false);
    bImportInfo = new QPushButton(QStringLiteral("?"), pImport);
    bImportInfo->setObjectName(QStringLiteral("bImportInfo"));
    bImportInfo->setAutoDefault(false);
    bImportInfo->setToolTip(QStringLiteral("About Postcodes"));

    auto* page = new QGridLayout(pImport);
    page->addWidget(new QLabel(QStringLiteral("File:"), pImport), 0, 0);
    page->addWidget(stiFileName, 0, 1);
    page->addWidget(biSelectFile, 0, 2);
    page->addWidget(eiPath, 1, 0, 1, 3);
    page->addWidget(stiInfo, 2, 0, 1, 3);
    page->addWidget(pbImport, 3, 0, 1, 3);
    page->setColumnStretch(1, 1);
    page->setRowStretch(2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bImportInfo);
    buttons->addStretch();
    buttons->addWidget(biCancel);
    buttons->addWidget(biImport);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pImport, 1);
    layout->addLayout(buttons);
    MenuBars::InstallMinimal(this);
    resize(460, 220);
    WindowPosition::Keep(this, QStringLiteral("wPostcodeImport"));

    // Cancelling this dialog keeps the window and the file chosen before.
    connect(biSelectFile, &QPushButton::clicked, this, [this] {
        const QString file = askForFile();
        if (!file.isEmpty())
            SetImportFile(file);
    });
    connect(biImport, &QPushButton::clicked, this, [this] {
        stiInfo->clear();
        ImportData();
    });
    // During an import closeEvent refuses to close, so Cancel only raises the flag that the
    // cancelled callback returns. The Importer checks it every 256 rows and rolls back.
    connect(biCancel, &QPushButton::clicked, this, [this] {
        if (m_Importing)
            m_CancelRequested = true;
        else
            close();
    });
    // The info window is a child of this dialog and deletes itself when closed.
    connect(bImportInfo, &QPushButton::clicked, this, [this] { (new wPostcodeInfo(this))->show(); });
}

QString wPostcodeImport::askForFile()
{
    // The postal service's file arrives by download.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // Falls back to the home folder when the download location is empty or not a folder.
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return Environment::current().openFileNameIn(
        this, QStringLiteral("Select the postcode file"), folder,
        QStringLiteral("Postcode files (*.csv *.txt);;All files (*)"));
}

void wPostcodeImport::Setup()
{
    // An empty answer closes the window through SetImportFile, so declining the first file dialog
    // leaves nothing on screen.
    SetImportFile(askForFile());
}

void wPostcodeImport::SetImportFile(const QString& file)
{
    // Only Setup passes an empty path here, meaning the user declined; the Select button skips
    // empty answers.
    if (file.isEmpty()) {
        close();
        return;
    }
    const QFileInfo info(file);
    m_File = info.absoluteFilePath();
    stiFileName->setText(info.fileName());
    eiPath->setText(m_File);
    const bool found = info.isFile();
    biImport->setEnabled(found);
    stiInfo->setText(found ? QString() : NotFoundMessage(m_File));
    show();
    raise();
    activateWindow();
    // The window is shown first so the warning has a visible parent. Import stays disabled until
    // another file is chosen.
    if (!found)
        Environment::current().showMessage(this, NotFoundMessage(m_File),
                                           Environment::MessageKind::Warning);
}

bool wPostcodeImport::ImportData()
{
    // A nested call, for instance from events pumped in the progress callback, must not start a
    // second import while the first holds the transaction.
    if (m_Importing)
        return false;
    // Unlike Setup, declining the file dialog here returns false and keeps the window open.
    if (m_File.isEmpty()) {
        const QString file = askForFile();
        if (file.isEmpty())
            return false;
        SetImportFile(file);
    }

    m_Importing = true;
    m_CancelRequested = false;
    biImport->setEnabled(false);
    biSelectFile->setEnabled(false);
    bImportInfo->setEnabled(false);
    // Range 0..1 until the first progress call, with value 0, brings the Importer's estimated
    // maximum.
    pbImport->setRange(0, 1);
    pbImport->setValue(0);
    pbImport->setVisible(true);

    // A long file takes a while: the window keeps painting and Cancel keeps
    // working, while every other input is dropped; a question asked on the
    // way gets its answer.
    BusyCursor busy;
    InputGate gate(this, {biCancel});
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    Postcodes::Importer importer(&m_Data);
    const Postcodes::Importer::Result result = importer.Import(
        m_File,
        [this, &sinceEvents, &gate](int value, int maximum) {
            // Only the first call changes the maximum; later calls skip setMaximum.
            if (pbImport->maximum() != maximum)
                pbImport->setMaximum(maximum);
            // setValue repaints only when the shown percentage changes.
            pbImport->setValue(qMin(value, maximum));
            // Events are pumped at most every 50 ms. That is often enough for painting and Cancel,
            // and rarely enough not to slow thousands of inserts.
            if (sinceEvents.elapsed() >= 50) {
                gate.Pump();
                sinceEvents.restart();
            }
        },
        [this](const Postcodes::Importer::Shortfall& shortfall) {
            // The Importer asks this before touching the table, so the dialog does not wait with
            // the data file locked. A no gives Result::Partial.
            return Environment::current().askYesNo(this, PartialQuestion(shortfall));
        },
        [this] { return m_CancelRequested; });

    // m_Importing must be cleared before the switch, because close() after a success would
    // otherwise be ignored by closeEvent.
    busy.release();
    pbImport->setVisible(false);
    biImport->setEnabled(true);
    biSelectFile->setEnabled(true);
    bImportInfo->setEnabled(true);
    m_Importing = false;

    using Result = Postcodes::Importer::Result;
    switch (result) {
    case Result::Imported:
        // The signal goes out before the message box, so listeners refresh while the user reads
        // the count.
        emit imported(importer.importedCount());
        Environment::current().showMessage(this, ImportedMessage(importer.importedCount()));
        close();
        return true;
    // The message names the first bad line and how many lines are like it; the table was not
    // touched.
    case Result::BadValues:
        stiInfo->setText(Postcodes::Importer::BadValueMessage(importer.badValue()));
        Environment::current().showMessage(this, stiInfo->text(), Environment::MessageKind::Warning);
        return false;
    case Result::Cancelled:
        stiInfo->setText(QStringLiteral("The import was stopped; the postcode list is as it was."));
        return false;
    case Result::Partial:
        stiInfo->setText(Postcodes::Importer::ShortfallMessage(importer.shortfall()));
        // Asked already when some lines could be kept; nothing to keep otherwise.
        if (importer.shortfall().imported == 0)
            Environment::current().showMessage(this, stiInfo->text(), Environment::MessageKind::Warning);
        return false;
    case Result::NotFound:
        stiInfo->setText(NotFoundMessage(m_File));
        Environment::current().showMessage(this, stiInfo->text(), Environment::MessageKind::Warning);
        return false;
    case Result::NoRecords:
        stiInfo->setText(NoPostcodesMessage());
        Environment::current().showMessage(this, NoPostcodesMessage(), Environment::MessageKind::Warning);
        return false;
    // Failed leaves the switch to show the general error. stiInfo keeps whatever it held, which is
    // empty when the Import button started this.
    case Result::Failed:
        break;
    }
    Environment::current().showMessage(this, ErrorMessage(), Environment::MessageKind::Warning);
    return false;
}

void wPostcodeImport::_FileClose_Action()
{
    // Goes through closeEvent, so the menu command is refused during an import, like the window's
    // own close.
    close();
}

void wPostcodeImport::reject()
{
    // QDialog would hide the window without asking closeEvent, also half-way
    // through an import.
    close();
}

void wPostcodeImport::closeEvent(QCloseEvent* event)
{
    if (m_Importing) { // the import ends on its own, or through Cancel
        event->ignore();
        return;
    }
    event->accept();
}
