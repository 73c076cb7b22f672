#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class ZRDataSource;

// The health of a data file: the engine's integrity check, then the
// program's own rules that the tables must keep between them. Reads only.
struct DataFileCheck
{
    struct Finding
    {
        QString rule;  // what was checked
        int faults = 0;
        QStringList details; // the engine's own lines, or the ids at fault (a few)
    };

    QVector<Finding> findings;

    bool IsSound() const;
    QString Text() const;

    static DataFileCheck Run(ZRDataSource& data);
};
