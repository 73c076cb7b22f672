// The busy cursor over long operations: shown for the scope, put back
// however the scope is left, and lifted while the user answers a dialog.
#include "platform/BusyCursor.h"
#include "platform/Environment.h"
#include "support/ui/DialogKeys.h"

#include <QApplication>
#include <QCursor>
#include <QtTest>
#include <stdexcept>

namespace {

// The shape of the cursor shown over the whole program; -1 for none.
int cursorShape()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? int(cursor->shape()) : -1;
}

enum class Exit { End, Release, Exception, Nested };

} // namespace

Q_DECLARE_METATYPE(Exit)

class TestBusyCursor : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QCOMPARE(cursorShape(), -1); }

    void putBackHoweverTheScopeIsLeft_data()
    {
        QTest::addColumn<Exit>("exit");
        QTest::newRow("end of scope") << Exit::End;
        QTest::newRow("released early") << Exit::Release;
        QTest::newRow("exception") << Exit::Exception;
        QTest::newRow("nested") << Exit::Nested;
    }

    void putBackHoweverTheScopeIsLeft()
    {
        QFETCH(Exit, exit);
        int during = -1;
        int afterRelease = -2;
        try {
            BusyCursor busy;
            during = cursorShape();
            switch (exit) {
            case Exit::End:
                break;
            case Exit::Release:
                busy.release();
                afterRelease = cursorShape();
                busy.release(); // a second time does nothing
                break;
            case Exit::Exception:
                throw std::runtime_error("the file could not be read");
            case Exit::Nested: {
                const BusyCursor inner;
                QCOMPARE(cursorShape(), int(Qt::BusyCursor));
            }
                QCOMPARE(cursorShape(), int(Qt::BusyCursor));
                break;
            }
        } catch (const std::runtime_error&) {
            QCOMPARE(exit, Exit::Exception);
        }
        QCOMPARE(during, int(Qt::BusyCursor));
        if (exit == Exit::Release)
            QCOMPARE(afterRelease, -1);
        QCOMPARE(cursorShape(), -1);
    }

    // A real message box shown in the middle of a long operation is answered
    // (by the Return key) under the arrow; the busy cursor comes back after.
    void messageAnsweredUnderTheArrow()
    {
        Environment::install(nullptr);
        const BusyCursor busy;
        int shown = -1;
        DialogKeys keys({DialogKeys::Answer{Qt::Key_Return}});
        keys.onShown = [&shown](QWidget*) { shown = cursorShape(); };
        Environment::current().showMessage(nullptr, QStringLiteral("Half of the file was read."),
                                           Environment::MessageKind::Warning);
        QVERIFY(keys.done());
        QVERIFY(keys.unanswered.isEmpty());
        QCOMPARE(keys.texts, QStringList{QStringLiteral("Half of the file was read.")});
        QCOMPARE(shown, int(Qt::ArrowCursor));
        QCOMPARE(cursorShape(), int(Qt::BusyCursor));
    }

    // Without a busy cursor a dialog changes nothing.
    void answeringWithoutBusyCursor()
    {
        {
            const BusyCursor::Answering answering;
            QCOMPARE(cursorShape(), -1);
        }
        QCOMPARE(cursorShape(), -1);
    }
};

QTEST_MAIN(TestBusyCursor)
#include "tst_busycursor.moc"
