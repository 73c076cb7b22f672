/*
 * Passes each warning to the one installed sink, kept in a function-local static, or to qWarning
 * when none is installed.
 */
#include "data/DataSourceWarnings.h"

#include <QtGlobal>

namespace DataSourceWarnings {

namespace {
Sink& sink()
{
    static Sink installed;
    return installed;
}
} // namespace

void SetSink(Sink installed)
{
    sink() = std::move(installed);
}

void Warn(const QString& text)
{
    if (sink())
        sink()(text);
    else
        qWarning("%s", qPrintable(text));
}

} // namespace DataSourceWarnings
