#pragma once

#include "postcodes/Postcodes.h"

#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class ZRDataSource;

// "Postcode Import": replaces the postcode table with the postal service's
// postcode file. Opened afresh for each import and deleted when closed; a
// successful import closes it and announces itself with `imported`. A dialog
// (Return imports, Escape cancels) with the short menu bar, its place kept
// under "wPostcodeImport"; Quit waits while it is in front, and it will not
// close half-way through an import. During an import the window paints and
// only its Cancel button and the questions it asks are heard: Cancel stops
// the import and leaves the table as it was.
class wPostcodeImport : public QDialog
{
    Q_OBJECT
public:
    explicit wPostcodeImport(ZRDataSource& data, QWidget* parent = nullptr);

    // Asks for the file to import and takes it (SetImportFile).
    void Setup();
    // With a file: ready to import it, and shown. Without: the window closes.
    void SetImportFile(const QString& file);
    // Imports m_File (asking for one when there is none). True when the table
    // now holds the file's postcodes.
    bool ImportData();

    QString m_File;

    QGroupBox* pImport; // the import page, "Import Postcode Options"
    QLabel* stiFileName;
    QLineEdit* eiPath;
    QPushButton* biSelectFile;
    QPushButton* biImport;
    QPushButton* biCancel;
    QLabel* stiInfo;
    QProgressBar* pbImport;
    QPushButton* bImportInfo;


    static QString ErrorMessage() { return QStringLiteral("There was an error importing the data"); }
    static QString NoPostcodesMessage();
    static QString NotFoundMessage(const QString& file);
    // The confirmation of a finished import.
    static QString ImportedMessage(int count);
    // The question when a line of another width ended the file early.
    static QString PartialQuestion(const Postcodes::Importer::Shortfall& shortfall);

public slots:
    // Escape: the same as Cancel.
    void reject() override;

    // Menu commands answered while this window is in front.
    void _FileClose_Action();
    bool _FileQuit_Enabled() const { return false; }

signals:
    // The table was replaced; count postcodes were imported.
    void imported(int count);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString askForFile();
    bool m_Importing = false;
    bool m_CancelRequested = false;

private:
    ZRDataSource& m_Data;
};
