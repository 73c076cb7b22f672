#include "postcodes/wPostcodeImport.h"

#include "app/App.h"
#include "app/MenuBars.h"
#include "app/WindowPosition.h"
#include "platform/Environment.h"
#include "postcodes/Postcodes.h"
#include "postcodes/wPostcodeInfo.h"

#include <QCloseEvent>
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

wPostcodeImport::wPostcodeImport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("wPostcodeImport"));
    setWindowTitle(QStringLiteral("Postcode Import"));
    setAttribute(Qt::WA_DeleteOnClose);

    pImport = new QGroupBox(QStringLiteral("Import Postcode Options"), this);
    pImport->setObjectName(QStringLiteral("pImport"));

    stiFileName = new QLabel(QStringLiteral("Unknown"), pImport);
    stiFileName->setObjectName(QStringLiteral("stiFileName"));
    eiPath = new QLineEdit(pImport);
    eiPath->setObjectName(QStringLiteral("eiPath"));
    eiPath->setReadOnly(true);
    biSelectFile = new QPushButton(QStringLiteral("Select"), pImport);
    biSelectFile->setObjectName(QStringLiteral("biSelectFile"));
    biImport = new QPushButton(QStringLiteral("Import"), pImport);
    biImport->setObjectName(QStringLiteral("biImport"));
    biImport->setEnabled(false);
    biImport->setDefault(true);
    biCancel = new QPushButton(QStringLiteral("Cancel"), pImport);
    biCancel->setObjectName(QStringLiteral("biCancel"));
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

    connect(biSelectFile, &QPushButton::clicked, this, &wPostcodeImport::Setup);
    connect(biImport, &QPushButton::clicked, this, [this] {
        stiInfo->clear();
        ImportData();
    });
    connect(biCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(bImportInfo, &QPushButton::clicked, this, [this] { (new wPostcodeInfo(this))->show(); });
}

QString wPostcodeImport::askForFile()
{
    return Environment::current().openFileName(
        this, QStringLiteral("Select the postcode file"),
        QStringLiteral("Postcode files (*.csv *.txt);;All files (*)"));
}

void wPostcodeImport::Setup()
{
    SetImportFile(askForFile());
}

void wPostcodeImport::SetImportFile(const QString& file)
{
    if (file.isEmpty()) {
        close();
        return;
    }
    const QFileInfo info(file);
    m_File = info.absoluteFilePath();
    biImport->setEnabled(true);
    stiFileName->setText(info.fileName());
    eiPath->setText(m_File);
    show();
    raise();
    activateWindow();
}

bool wPostcodeImport::ImportData()
{
    if (m_Importing)
        return false;
    if (m_File.isEmpty()) {
        const QString file = askForFile();
        if (file.isEmpty())
            return false;
        SetImportFile(file);
    }

    m_Importing = true;
    biImport->setEnabled(false);
    biSelectFile->setEnabled(false);
    biCancel->setEnabled(false);
    pbImport->setRange(0, 1);
    pbImport->setValue(0);
    pbImport->setVisible(true);

    Postcodes::Importer importer(App::DataSource());
    const Postcodes::Importer::Result result =
        importer.Import(m_File, [this](int value, int maximum) {
            if (pbImport->maximum() != maximum)
                pbImport->setMaximum(maximum);
            // setValue repaints only when the shown percentage changes.
            pbImport->setValue(qMin(value, maximum));
        });

    pbImport->setVisible(false);
    biImport->setEnabled(true);
    biSelectFile->setEnabled(true);
    biCancel->setEnabled(true);
    m_Importing = false;

    switch (result) {
    case Postcodes::Importer::Result::Imported:
        emit imported(importer.importedCount());
        close();
        return true;
    case Postcodes::Importer::Result::NoRecords:
        stiInfo->setText(NoPostcodesMessage());
        Environment::current().showMessage(this, NoPostcodesMessage());
        return false;
    case Postcodes::Importer::Result::Failed:
        break;
    }
    Environment::current().showMessage(this, ErrorMessage());
    return false;
}

void wPostcodeImport::_FileClose_Action()
{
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
    if (m_Importing) { // the import ends on its own; it cannot be left half-way
        event->ignore();
        return;
    }
    event->accept();
}
