// The input gate of long jobs: input for other windows is dropped, the
// window's Cancel is heard, and whatever is shown in front while the gate
// stands (a question, a file dialog) gets its answer from the keyboard.

#include "platform/Environment.h"
#include "platform/InputGate.h"
#include "support/ui/DialogKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

// Qt Test cases that set up an InputGate over a plain job window and check what input reaches
// which widget while the gate exists. The first case builds the window with two buttons and a
// separate top-level button. Inside the gate's scope it sends mouse and key input to each, then
// counts the clicked signals after the gate is gone. The other cases open a yes/no question, a
// save-file dialog or a dialog with a combo box while the gate stands. Each is answered with keys,
// through DialogKeys or a zero-delay timer, so every modal call returns.
class TestInputGate : public QObject
{
    Q_OBJECT

private slots:
    void onlyTheOpenWidgetsHearTheUser()
    {
        QWidget job;
        auto* layout = new QVBoxLayout(&job);
        auto* cancel = new QPushButton(QStringLiteral("&Cancel"), &job);
        auto* start = new QPushButton(QStringLiteral("&Start"), &job);
        layout->addWidget(cancel);
        layout->addWidget(start);
        QPushButton other(QStringLiteral("&Other"));
        job.show();
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&job));
        QSignalSpy cancelled(cancel, &QPushButton::clicked);
        QSignalSpy started(start, &QPushButton::clicked);
        QSignalSpy otherClicked(&other, &QPushButton::clicked);
        {
            // The gate gets the job window and a list holding only Cancel. Start belongs to the
            // same window but is not in the list, and the test expects its click to be dropped.
            InputGate gate(&job, {cancel});
            QTest::mouseClick(start, Qt::LeftButton);
            QTest::mouseClick(&other, Qt::LeftButton);
            QTest::keyClick(&other, Qt::Key_Space);
            QTest::mouseClick(cancel, Qt::LeftButton);
            // Pump runs while the gate still exists, so the queued clicks and keys are handled
            // under the gate's rules before the closing brace destroys it.
            gate.Pump();
        }
        // Flushes any events still queued after the gate's destructor, so the counts below reflect
        // what was delivered rather than what is still pending.
        QCoreApplication::processEvents();
        QCOMPARE(cancelled.count(), 1);
        QCOMPARE(started.count(), 0);
        QCOMPARE(otherClicked.count(), 0);
        // Once the job is over, everything is heard again.
        QTest::mouseClick(start, Qt::LeftButton);
        // Start is clicked again with no gate and now counts one, which shows its earlier zero
        // came from the gate and not from the button.
        QCOMPARE(started.count(), 1);
    }

    void aQuestionAskedBehindTheGateIsAnswered_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("yes");
        QTest::newRow("Return") << int(Qt::Key_Return) << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    }

    void aQuestionAskedBehindTheGateIsAnswered()
    {
        QFETCH(int, key);
        QFETCH(bool, yes);
        QWidget job;
        job.show();
        QVERIFY(QTest::qWaitForWindowExposed(&job));
        InputGate gate(&job);
        // One scripted answer, the row's key. Return must make askYesNo return true and Escape
        // false, and the question's text must be the only text DialogKeys saw.
        DialogKeys answers(QList<DialogKeys::Answer>{{Qt::Key(key)}});
        const bool answer = Environment::current().askYesNo(&job, QStringLiteral("Replace the list?"));
        QVERIFY2(answers.unanswered.isEmpty(), qPrintable(answers.unanswered.join(QLatin1Char('\n'))));
        QCOMPARE(answers.texts, QStringList{QStringLiteral("Replace the list?")});
        QCOMPARE(answer, yes);
    }

    void aFileDialogBehindTheGateIsAnswered()
    {
        QTemporaryDir folder;
        QWidget job;
        job.show();
        QVERIFY(QTest::qWaitForWindowExposed(&job));
        InputGate gate(&job);
        // Return accepts the dialog as proposed, so the returned name must equal the proposed path
        // inside the temporary folder.
        DialogKeys answers(QList<DialogKeys::Answer>{{Qt::Key_Return}});
        const QString proposed = folder.filePath(QStringLiteral("Report.csv"));
        const QString chosen = Environment::current().saveFileName(&job, QStringLiteral("Export Report"), proposed,
                                                                   QStringLiteral("*.csv"));
        QVERIFY2(answers.unanswered.isEmpty(), qPrintable(answers.unanswered.join(QLatin1Char('\n'))));
        QCOMPARE(chosen, proposed);
    }

    // A popup of the dialog in front (a combo box's list) is part of it.
    void aPopupOfTheDialogInFrontIsHeard()
    {
        QWidget job;
        job.show();
        QVERIFY(QTest::qWaitForWindowExposed(&job));
        InputGate gate(&job);
        QDialog dialog(&job);
        auto* choice = new QComboBox(&dialog);
        choice->addItems({QStringLiteral("NSW"), QStringLiteral("SA")});
        (new QVBoxLayout(&dialog))->addWidget(choice);
        QString chosen;
        // The zero-delay timer fires once dialog.exec() has entered its loop, so the keys reach a
        // modal dialog that stands in front while the gate is up.
        QTimer::singleShot(0, &dialog, [&] {
            choice->setFocus();
            QTest::keyClick(choice, Qt::Key_Down, Qt::AltModifier); // opens the list
            QTRY_VERIFY(QApplication::activePopupWidget());
            QWidget* list = QApplication::activePopupWidget()->focusWidget();
            // Keys go to the popup's focus widget when it has one, else to the popup itself; Down
            // moves from NSW to SA and Return picks it.
            QTest::keyClick(list ? list : QApplication::activePopupWidget(), Qt::Key_Down);
            QTest::keyClick(list ? list : QApplication::activePopupWidget(), Qt::Key_Return);
            chosen = choice->currentText();
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        // If the gate dropped the keys, this reject still ends exec after five seconds, and chosen
        // stays empty so the comparison fails instead of the test hanging.
        QTimer::singleShot(5000, &dialog, &QDialog::reject); // did not hear its keys
        dialog.exec();
        QCOMPARE(chosen, QStringLiteral("SA"));
    }
};

QTEST_MAIN(TestInputGate)
#include "tst_inputgate.moc"
