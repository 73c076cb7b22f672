#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QTextStream>
#include <functional>
#include <memory>

class ZRDataSource;

// Exit statuses of every command.
enum ExitStatus { kSuccess = 0, kRefused = 1, kUsage = 2 };

// What a running command has at hand: its parsed arguments, the standard
// streams and the data file it works on, opened on first use. Every failure
// is said on one line of standard error and leaves its exit status in
// status().
class CliContext
{
public:
    CliContext(const QCommandLineParser& parser, const QString& dataFilePath);
    ~CliContext();

    const QCommandLineParser& arguments() const { return m_Parser; }
    QTextStream& out() { return m_Out; }
    QString dataFilePath() const { return m_DataFilePath; }
    // A running program has the data file open: reading it is fine, changing
    // it under that program's windows is not.
    bool dataFileHeld() const { return m_DataFileHeld; }
    void setDataFileHeld(bool held) { m_DataFileHeld = held; }
    int status() const { return m_Status; }

    // The open data file; null when it is missing, damaged or does not open
    // with the data-file key.
    ZRDataSource* data();
    // Closes the data file, so that it can be copied.
    void closeData();

    int refuse(const QString& reason);
    int usage(const QString& reason);
    // A line of result on standard error.
    void note(const QString& text);
    // Progress of a long job (value out of maximum), shown on standard error
    // when it is a terminal and the job has run for a second.
    std::function<void(int value, int maximum)> progress(const QString& what);

    // The absolute path of an output file; empty (refused) when it names
    // the data file.
    QString outputTarget(const QString& path);
    // Refuses with the reason an output file could not be written.
    int notWritten(const QString& target, const QString& error);

    // Writes path through path.part (owner-only), renamed into place only
    // when write succeeded; false when anything failed. For a copy that is
    // checked before it takes its name; files written whole through a safe
    // file go straight to outputTarget.
    bool writeOutput(const QString& path,
                     const std::function<bool(const QString& part, QString* error)>& write);

    // The campaign of --campaign: 0 when it is not given, -1 when it is not
    // a number or not a campaign of the file.
    int campaignOption();

private:
    const QCommandLineParser& m_Parser;
    QString m_DataFilePath;
    bool m_DataFileHeld = false;
    QTextStream m_Out;
    QTextStream m_Err;
    std::unique_ptr<ZRDataSource> m_Data;
    int m_Status = kSuccess;
};
