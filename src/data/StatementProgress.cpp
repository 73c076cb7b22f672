/*
 * Keeps a per-thread chain of progress scopes. Proceed asks only the innermost one, at most once
 * per kInterval, and remembers a refusal.
 */
#include "data/StatementProgress.h"

#include <utility>

namespace {
thread_local StatementProgress* current = nullptr;
}

StatementProgress::StatementProgress(std::function<bool()> proceed)
    : m_Proceed(std::move(proceed)), m_Outer(current)
{
    m_Since.start();
    current = this;
}

StatementProgress::~StatementProgress()
{
    current = m_Outer;
}

bool StatementProgress::Proceed()
{
    StatementProgress* progress = current;
    if (!progress || !progress->m_Proceed)
        return true;
    // Once stopped, every later statement of the scope stops too.
    if (progress->m_Stopped)
        return false;
    // Within the interval the callback is skipped and the answer is true, so frequent calls from
    // the engine stay cheap.
    if (progress->m_Since.elapsed() < kInterval)
        return true;
    progress->m_Since.restart();
    progress->m_Stopped = !progress->m_Proceed();
    return !progress->m_Stopped;
}
