#pragma once

#include "platform/ByteString.h"
#include "postcodes/ElfCSVField.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// A reader of simple comma-separated text files: the whole file is read into
// memory and walked line by line; each line is split at every comma and each
// value loses one enclosing quote at either end. Commas inside quotes are not
// supported. A line with a different number of values from the first ends the
// reading: Eof() turns true on it, and readers stop before using it.
//
//     ELFCSVParser csv(path, true);
//     while (!csv.Eof()) {
//         ... csv.IdxField(1)->StringValue() ...
//         csv.MoveNext();
//     }
//
// A line longer than kMaxLineBytes is not of such a file: it ends the reading
// too (LineTooLong()).
//
// Bytes are read as UTF-8, with single bytes that are not valid UTF-8 taken as
// Latin-1. Nothing is reported: a missing or unreadable file, or one without
// its header line, gives a parser at Eof() with FieldCount() 0.
class ELFCSVParser
{
public:
    static constexpr qsizetype kMaxLineBytes = 64 * 1024;

    ELFCSVParser(const QString& file, bool firstLineNames);
    ELFCSVParser(const QByteArray& bytes, bool firstLineNames);

    void MoveNext();
    // No current record any more. (Named Eof because EOF is a C macro.)
    bool Eof() const { return mEOF; }
    // The value of the 1-based column of the current line with its name;
    // nothing outside 1 to the number of values.
    std::optional<ElfCSVField> IdxField(int column) const;
    int FieldCount() const { return mFieldCount; }
    // The first column whose name (quotes stripped, or as written) equals
    // name byte for byte; nothing when there is none.
    std::optional<ElfCSVField> Field(const QByteArray& name) const;
    void MoveFirst();
    void GenerateFieldNames();
    void BadData();

    // The number of lines after the header (or all lines without one): what a
    // progress display can expect at most.
    int RecordCountEstimate() const;

    // Where the reading stands: the 1-based line of the file that was read
    // last (the header is line 1).
    int LineNumber() const { return mLineNumber; }
    // The number of values of the line that ended the reading because its
    // width differs; 0 when the reading has not ended that way.
    int StopLineWidth() const { return mStopLineWidth; }
    // A line longer than kMaxLineBytes ended the reading.
    bool LineTooLong() const { return mLineTooLong; }
    // The lines that are not blank after the line read last.
    int NonBlankLinesAfter() const;

private:
    void init(const QByteArray* bytes);
    void split(QByteArrayView line, QList<QByteArrayView>& into);

    std::optional<ByteLineWalker> mData;
    QList<QByteArray> mFieldNames;
    QList<QByteArrayView> mFields; // views into mData's buffer
    bool mFirstLineNames = false;
    bool mEOF = true;
    int mFieldCount = 0;
    int mLineNumber = 0;
    int mStopLineWidth = 0;
    bool mLineTooLong = false;
    ByteFieldWalker mLineData;
};
