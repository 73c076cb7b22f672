#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// Holds back the user's input while a long job runs inside one of the
// program's own calls: the window keeps painting (through Pump), but no
// click or key starts another job, sorts, closes or edits half-way through.
// Two kinds of input still get through:
//   - input for the widgets given as open (a Cancel button), and
//   - input for whatever modal window is open in front while the gate
//     stands (a question, a message, a file or print dialog, and the
//     popups of those), so anything the job shows can be answered.
// Input that is held back is dropped, not kept for later: a click on Print
// during a print must not start a second job once the first has ended.
//
//     InputGate gate(window, {bCancel});
//     for (...) { ...; gate.Pump(); }
class InputGate : public QObject
{
public:
    // window is the window whose job runs; it never counts as the modal
    // window in front, even when it is modal itself.
    explicit InputGate(QWidget* window, const QList<QWidget*>& open = {});
    ~InputGate() override;
    InputGate(const InputGate&) = delete;
    InputGate& operator=(const InputGate&) = delete;

    // Lets the program paint and hear the input that gets through.
    void Pump();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool heard(QObject* target) const;

    QPointer<QWidget> m_Window;
    QList<QPointer<QWidget>> m_Open;
};
