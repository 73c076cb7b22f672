#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class QWidget;

// Answers the real modal windows (those of the desktop environment) that open
// while a test runs, each with the next answer in turn: text typed into the
// focused field, then a key, sent as the user would press them. A window
// still open a while after its key was pressed did not hear it: it is closed
// from outside and noted in unanswered, so the test fails instead of hanging.
//
//     DialogKeys keys({{Qt::Key_Escape}});
//     QTest::mouseClick(window->bImport, Qt::LeftButton);
//     QCOMPARE(keys.texts, ...);
//     QVERIFY(keys.unanswered.isEmpty());
class DialogKeys : public QObject
{
public:
    struct Answer
    {
        Qt::Key key;
        QString typed = {};
    };

    explicit DialogKeys(const QList<Answer>& answers, int patienceMs = 3000);

    // Called with each modal window as it is found, before it is answered.
    std::function<void(QWidget*)> onShown;

    QStringList texts;      // each answered window's message (or title)
    QStringList unanswered; // the windows that ignored their answer
    // Whether every answer was given.
    bool done() const { return m_Next >= m_Answers.size(); }

private:
    void poll();

    QList<Answer> m_Answers;
    int m_Next = 0;
    int m_Patience;
    QTimer m_Timer;
    QPointer<QWidget> m_Answered; // the window the last answer went to
    int m_Waited = 0;
    int m_FocusWaited = 0; // while a new window has not taken the focus
};

// The object names of the windows shown while it stands, so a test can tell
// that a progress window came up (or that none did).
class ShownWindows : public QObject
{
public:
    ShownWindows();
    ~ShownWindows() override;
    QStringList names;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
