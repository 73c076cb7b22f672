#pragma once

#include <QString>
#include <stdexcept>

// The run-time error that carries a message text; the last-resort handler of
// the application shows Message() to the user.
class KovoRuntimeError : public std::runtime_error
{
public:
    explicit KovoRuntimeError(const QString& message)
        : std::runtime_error(message.toStdString()), m_Message(message) {}
    QString Message() const { return m_Message; }

private:
    QString m_Message;
};

class ZRExceptionConnectionError : public KovoRuntimeError
{
public:
    ZRExceptionConnectionError()
        : KovoRuntimeError(QStringLiteral("There was an error connecting to the datasource.")) {}
    explicit ZRExceptionConnectionError(const QString& message) : KovoRuntimeError(message) {}
};

// The server wants a password and none was given or found by libpq.
class ZRExceptionPasswordNeeded : public ZRExceptionConnectionError
{
public:
    explicit ZRExceptionPasswordNeeded(const QString& message) : ZRExceptionConnectionError(message) {}
};

class ZRExceptionNoFileDuplicate : public KovoRuntimeError
{
public:
    ZRExceptionNoFileDuplicate()
        : KovoRuntimeError(QStringLiteral(
            "Data source object duplication is not supported with file based data sources. "
            "Only one file connection is supported at a time.")) {}
};
