#pragma once

#include <QElapsedTimer>
#include <functional>

// While one is alive, the statements this thread runs on a file-engine
// connection ask proceed, every kInterval milliseconds of their work, whether
// to go on: false interrupts the statement, which then fails, so the
// transaction around it is rolled back. For a long statement under a window
// that shows progress and offers Cancel; the window's events are processed in
// proceed. Scopes nest; the innermost one is asked.
class StatementProgress
{
public:
    static constexpr int kInterval = 50;

    explicit StatementProgress(std::function<bool()> proceed);
    ~StatementProgress();
    StatementProgress(const StatementProgress&) = delete;
    StatementProgress& operator=(const StatementProgress&) = delete;

    // What the engine's progress handler answers: true to go on. Cheap when
    // no scope is alive or the interval has not passed.
    static bool Proceed();

private:
    std::function<bool()> m_Proceed;
    StatementProgress* m_Outer;
    QElapsedTimer m_Since;
    bool m_Stopped = false;
};
