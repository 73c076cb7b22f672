#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class ZRDataSource;

// The health of a data file: the engine's integrity check, then the
// program's own rules that the tables must keep between them, then the
// summary tables against the lines. Reads only, except that a summary table
// at fault is removed (the next opening in the program builds it anew).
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

    // A summary table at fault is removed (the next opening builds it anew)
    // only when mayRemove: not while a running program reads the file.
    static DataFileCheck Run(ZRDataSource& data, bool mayRemove = true);
};
