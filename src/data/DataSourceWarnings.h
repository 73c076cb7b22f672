#pragma once

#include <QString>
#include <functional>

// Where the data source's warnings go (a database name it refuses). The
// desktop seam installs itself as the sink; without one the warnings go to
// the log, so the data layer shows no window of its own.
namespace DataSourceWarnings {

using Sink = std::function<void(const QString& text)>;
void SetSink(Sink sink);
void Warn(const QString& text);

} // namespace DataSourceWarnings
