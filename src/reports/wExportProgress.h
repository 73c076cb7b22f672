#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The sheet a report window shows while it writes its list to a CSV file:
// a status line and a progress bar, which the exporting window drives. The
// user may close it to stop the export.
class wExportProgress : public QDialog
{
    Q_OBJECT
public:
    explicit wExportProgress(QWidget* parent = nullptr);

    void SetStatus(const QString& text);
    QString Status() const;
    void SetMaximum(int maximum);
    void SetValue(int value);
    int Value() const;
    int Maximum() const;
    void Advance() { SetValue(Value() + 1); }

    // True when the user closed the window before the export ended.
    bool Cancelled() const { return m_Cancelled; }
    // Closes the window at the end of the export (not a cancel).
    void Finish();

    QProgressBar* pbProgress;
    QLabel* stStatus;

    void done(int result) override;
    void reject() override;

private:
    bool m_Cancelled = false;
};
