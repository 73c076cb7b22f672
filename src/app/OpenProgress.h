#pragma once

#include "platform/BusyCursor.h"

#include <QElapsedTimer>
#include <memory>

class InputGate;
class QProgressDialog;
class QWidget;

// What the user sees while an opened data file is readied at length (its
// summary tables built): a moving bar and Cancel. Shown once the build has
// run a moment, so a quick one shows nothing; while it stands, only the
// dialog hears the user.
class OpenProgress
{
public:
    explicit OpenProgress(QWidget* parent);
    ~OpenProgress();
    OpenProgress(const OpenProgress&) = delete;
    OpenProgress& operator=(const OpenProgress&) = delete;

    // The build's question (StatementProgress): paints, hears Cancel, and
    // answers false once Cancel, Escape or the close box was used.
    bool Proceed();

private:
    QWidget* m_Parent;
    BusyCursor m_Cursor; // from the start, before the dialog shows
    QElapsedTimer m_Asked; // since the build's first question
    std::unique_ptr<QProgressDialog> m_Dialog;
    std::unique_ptr<InputGate> m_Gate;
};
