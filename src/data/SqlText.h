#pragma once

#include <QString>

// Text for a quoted SQL literal: every quote doubled and nothing else
// changed, for values such as option texts that are stored exactly as given.
// (Free text typed by the user goes through ZRDataSource::EscapeString.)
inline QString SqlQuoted(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return quoted;
}
