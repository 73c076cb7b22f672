#pragma once

#include <QString>

// The version of the database behind a data source: the server's release, or
// the file's user_version as the major number.
class ZRSourceVersion
{
public:
    enum Kind { ServerVersionText = 1, UserVersion = 2, CommaTriple = 3 };

    ZRSourceVersion() = default;
    ZRSourceVersion(const QString& text, int kind);

    int Major() const { return m_Major; }
    int Minor() const { return m_Minor; }
    int Update() const { return m_Update; }

    // 1 when this version is greater than other, 0 when equal, -1 otherwise.
    int Operator_Compare(const ZRSourceVersion& other) const;

private:
    qint32 m_Major = 0;
    qint32 m_Minor = 0;
    qint32 m_Update = 0;
};
