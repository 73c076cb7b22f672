#pragma once

#include "app/DocumentWindow.h"
#include "data/ExchangeFile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

// The window of one export or one import of an exchange file (campaign
// calendars, brochures). Page 0 exports the ticked campaigns to a new file,
// page 1 previews and imports a chosen file. The window lives for one run:
// it closes after a finished run, a cancelled file choice for an import, or
// Cancel. Quit is disabled while it is in front, and it will not close
// half-way through a run.
//
// A kind of exchange file adds its texts, the campaigns it offers and the
// reading and writing of its file (widget-free, beside the window):
//
//     class wCampaignExchange : public ExchangeWindow {
//         void ListCampaigns() override;          // AddCampaignRow for each
//         Result WriteFile(...) override;         // the ticked rows' data
//         Result PreviewFile(...) override;       // lines for stiInfo, or why not
//         Result ReadFile(...) override;          // the import, and what it did
//     };
class ExchangeWindow : public DocumentWindow
{
    Q_OBJECT
public:
    using Result = ExchangeFile::Result;

    // The texts of one kind of exchange file.
    struct Texts
    {
        QString title;
        QString exportHeading;
        QString importHeading;
        QString infoPrefix;   // kImportInfoPrefix
        QString badFile;      // kBadFile
        QString proposedName; // the file name the export proposes, with extension
        QString extension;    // with the dot
    };

    static const QString kImportError;
    static const QString kCreateError;
    static const QString kExportError;
    static const QString kDataFileRefused;
    static const QString kTooNew;

    // The export page, set up and shown.
    void StartExport();
    // The import page: with a file, ready to import it; without one, the
    // file is asked for first.
    void StartImport(const QString& file = QString());

    void Setup();
    // A tick changed in column 0 of the given row.
    void CheckSelection(int row, int column);
    void SelectImportFile();
    // With a file: shown, ready to import it, with its contents previewed.
    // Without one (the choice was cancelled): the window closes.
    void SetImportFile(const QString& file);
    void ShowImportStats();
    // True when the file was imported (the window has then closed).
    bool ImportData();
    // True when the file was written (the window has then closed).
    bool ExportData();

    bool isRunning() const { return m_Running; }

    QString m_File;

    QStackedWidget* pInOut;
    QTreeWidget* lbeCampaigns;
    QPushButton* beAllCampaign;
    QPushButton* beExport;
    QPushButton* beCancel;
    QProgressBar* pbExport;
    QLabel* stiFileName;
    QLineEdit* eiPath;
    QPushButton* biSelectFile;
    QPushButton* biImport;
    QPushButton* biCancel;
    QLabel* stiInfo;
    QProgressBar* pbImport;

public slots:
    bool _FileQuit_Enabled() const { return false; }

signals:
    // A file was imported (before the window closes); the lists showing its
    // kind of data refresh.
    void imported();

protected:
    ExchangeWindow(const QString& positionKey, const Texts& texts, QWidget* parent = nullptr);

    // Fills lbeCampaigns (AddCampaignRow) with the campaigns to offer.
    virtual void ListCampaigns() = 0;
    // Writes the ticked rows' data (their row data, in list order) to file.
    virtual Result WriteFile(const QString& file, const QList<QVariant>& ticked,
                             const ExchangeFile::Progress& progress) = 0;
    // The lines that describe the file's contents; refusal says why a file
    // is refused, when there is more to say than that it is not of its kind.
    virtual Result PreviewFile(const QString& file, QStringList* lines, QString* refusal) = 0;
    // note says what was imported, or which row refused the file and why.
    virtual Result ReadFile(const QString& file, const ExchangeFile::Progress& progress, QString* note) = 0;

    // An unticked row of lbeCampaigns showing text, carrying data.
    void AddCampaignRow(const QString& text, const QVariant& data);
    // The export page's layout above the campaign list, for options of the kind.
    QVBoxLayout* ExportOptions() const { return m_ExportOptions; }

    void closeEvent(QCloseEvent* event) override;

private:
    QList<QVariant> tickedRows() const;
    void tickAll();
    void toggleRow(QTreeWidgetItem* row);
    // A progress callback that shows value of maximum on bar, repainted at
    // once: the run gives the event loop no turn, so no click can start
    // another write inside its transaction.
    ExchangeFile::Progress progressOn(QProgressBar* bar);
    void setExportButtons(bool enabled);
    void setImportButtons(bool enabled);
    // The kind's message for a bad file, with the reason when there is one.
    QString badFileMessage(const QString& reason) const;

    Texts m_Texts;
    QVBoxLayout* m_ExportOptions;
    bool m_Running = false;
};
