#pragma once

#include "platform/BusyCursor.h"

#include <QElapsedTimer>
#include <QString>
#include <memory>

class InputGate;
class QProgressDialog;
class QWidget;

// What the user sees while a job of many steps runs inside one of the
// program's own calls (a report printing, invoices going out): the busy
// cursor from the start and, once the job has run a moment, a dialog with a
// bar that moves with the steps and Cancel. A job that is over quickly
// shows no dialog. While the dialog stands only it, and whatever the job
// asks in front of it, hear the user. A job that cannot count its steps
// asks Step() without figures.
//
//     JobProgress progress(window, QStringLiteral("wPrintProgress"), text);
//     for (int page = 1; ...; ++page)
//         if (!progress.Step(page, pages))
//             break; // cancelled
class JobProgress
{
public:
    JobProgress(QWidget* parent, const QString& name, const QString& text);
    ~JobProgress();
    JobProgress(const JobProgress&) = delete;
    JobProgress& operator=(const JobProgress&) = delete;

    // After each step: done of total are over. Shows the dialog when the job
    // has run long and is not over, paints, hears Cancel. False once Cancel,
    // Escape or the close box was used.
    bool Step(int done, int total);
    // The same with a new text for what comes next.
    bool Step(int done, int total, const QString& text);
    // After a step of a job whose end is not known (a statement that
    // follows its own progress): the bar moves to and fro.
    bool Step();
    bool Cancelled() const;
    // Takes the dialog down when the job is over, before the user is told
    // how it went (the busy cursor stays until the end of the scope).
    void Close();
    // Whether the dialog came up.
    bool Shown() const { return m_Shown; }

    // How long a job runs before the dialog comes up.
    static constexpr int kShowAfterMs = 100;

private:
    void show();

    QWidget* m_Parent;
    QString m_Name;
    QString m_Text;
    BusyCursor m_Cursor;
    QElapsedTimer m_Started;
    bool m_Shown = false;
    bool m_Cancelled = false;
    std::unique_ptr<QProgressDialog> m_Dialog;
    std::unique_ptr<InputGate> m_Gate;
};
