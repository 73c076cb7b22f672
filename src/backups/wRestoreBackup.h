#pragma once

#include "backups/BackupSettings.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;
class QTreeWidget;

// File > Restore from Backup…: the automatic backups of the open data file,
// newest first, with what each holds; the chosen one is restored only after
// the user confirms.
class wRestoreBackup : public QDialog
{
    Q_OBJECT

public:
    enum Column { ColMade, ColSize, ColCustomers, ColInvoices, ColLastInvoice, ColFolder, ColumnCount };

    wRestoreBackup(const BackupSettings& settings, const QString& dataFile, QWidget* parent = nullptr);

    // The backup chosen and confirmed; empty until then.
    QString chosenBackup() const { return m_Chosen; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill();
    void readNextContents();
    void restoreChosen();

    BackupSettings m_Settings;
    QString m_DataFile;
    QString m_Chosen;
    QTreeWidget* lbBackups = nullptr;
    QLabel* tSecondFolder = nullptr;
    QPushButton* bRestore = nullptr;
    QPushButton* bCancel = nullptr;
    // What each backup holds is read one file per tick, so the list shows at
    // once and stays usable while the counts come in.
    QTimer m_Contents;
    int m_NextContents = 0;
};
