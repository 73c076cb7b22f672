/*
 * Reads comma-separated bytes held in a ByteLineWalker, one line per MoveNext, splitting each line
 * into views kept in mFields. MoveFirst rewinds, reads or generates the column names and reads the
 * first record; the field count it fixes is the width every later line must match, or reading ends
 * with StopLineWidth set. Any failure to start leaves Eof true and FieldCount 0 through BadData.
 * Names are kept as QByteArray copies, while values stay views into the walker's buffer.
 */
#include "postcodes/ELFCSVParser.h"

ELFCSVParser::ELFCSVParser(const QString& file, bool firstLineNames)
    : mFirstLineNames(firstLineNames)
{
    QByteArray bytes;
    // An empty path skips the read; either way a missing file reaches init as null and ends in
    // BadData.
    init(!file.isEmpty() && ByteString::readFile(file, bytes) ? &bytes : nullptr);
}

ELFCSVParser::ELFCSVParser(const QByteArray& bytes, bool firstLineNames)
    : mFirstLineNames(firstLineNames)
{
    init(&bytes);
}

void ELFCSVParser::init(const QByteArray* bytes)
{
    if (bytes) {
        mData.emplace(*bytes);
        MoveFirst();
    } else {
        BadData();
    }
}

void ELFCSVParser::split(QByteArrayView line, QList<QByteArrayView>& into)
{
    into.clear();
    mLineData = ByteFieldWalker(line, ',');
    QByteArrayView field;
    while (mLineData.nextField(field))
        into.append(field);
}

void ELFCSVParser::MoveFirst()
{
    mEOF = false;
    mFieldCount = 0;
    mLineNumber = 0;
    mStopLineWidth = 0;
    mLineTooLong = false;
    if (!mData) {
        BadData();
        return;
    }
    mData->rewind();
    // The values of the line read last belong to the earlier walk; left in
    // place they would name the columns of a file without a header wrongly.
    mFields.clear();

    if (mFirstLineNames) {
        QByteArrayView header;
        if (!mData->nextLine(header)) {
            BadData();
            return;
        }
        ++mLineNumber;
        // A header over kMaxLineBytes is handled like a missing one: LineTooLong is set, and
        // BadData leaves FieldCount at 0.
        if (header.size() > kMaxLineBytes) {
            mLineTooLong = true;
            BadData();
            return;
        }
        QList<QByteArrayView> names;
        split(header, names);
        mFieldNames.clear();
        for (QByteArrayView name : names)
            mFieldNames.append(name.toByteArray());
        mFieldCount = int(mFieldNames.size());
    } else {
        // mFields was just cleared, so this returns at once; MoveNext makes the names from the
        // first record's width.
        GenerateFieldNames();
    }

    MoveNext();
    if (mFieldCount == 0)
        mFieldCount = int(mFields.size());
}

void ELFCSVParser::MoveNext()
{
    if (!mData || mEOF)
        return;
    QByteArrayView line;
    if (!mData->nextLine(line)) {
        mEOF = true;
        return;
    }
    ++mLineNumber;
    // An overlong line clears mFields, so IdxField gives nothing for it, and ends the walk until
    // MoveFirst resets mLineTooLong.
    if (line.size() > kMaxLineBytes) {
        mFields.clear();
        mLineTooLong = true;
        mEOF = true;
        return;
    }
    split(line, mFields);
    // With no header, the first record names the columns Field1, Field2 and so on, and fixes the
    // width.
    if (mFieldCount == 0)
        GenerateFieldNames();
    // Example: with a three-column header, a line of four values sets StopLineWidth to 4 and Eof,
    // while mFields still holds those four values.
    if (mFieldCount != 0 && mFieldCount != mFields.size()) {
        mStopLineWidth = int(mFields.size());
        mEOF = true;
    }
}

int ELFCSVParser::NonBlankLinesAfter() const
{
    if (!mData)
        return 0;
    // A second walker starting from mData's state counts onward, and the parser's own position
    // stays where it is.
    ByteLineWalker rest(*mData);
    int count = 0;
    QByteArrayView line;
    while (rest.nextLine(line)) {
        if (!line.trimmed().isEmpty())
            ++count;
    }
    return count;
}

std::optional<ElfCSVField> ELFCSVParser::IdxField(int column) const
{
    if (column < 1 || column > mFields.size())
        return std::nullopt;
    // A stop line can be wider than the names, so its extra values get an empty name.
    const QString name = column <= mFieldNames.size()
                             ? ByteString::toText(mFieldNames.at(column - 1))
                             : QString();
    return ElfCSVField(name, ByteString::toText(mFields.at(column - 1)));
}

std::optional<ElfCSVField> ELFCSVParser::Field(const QByteArray& name) const
{
    for (int i = 0; i < mFieldNames.size(); ++i) {
        const QByteArray& written = mFieldNames.at(i);
        // The comparison is by UTF-8 bytes: a column written as "Pcode" with quotes matches the
        // name given with the quotes or as plain Pcode.
        if (written == name
            || ElfCSVField::StripQuotes(ByteString::toText(written)).toUtf8() == name)
            return IdxField(i + 1);
    }
    return std::nullopt;
}

void ELFCSVParser::GenerateFieldNames()
{
    if (mFields.isEmpty())
        return;
    mFieldNames.clear();
    for (int i = 1; i <= mFields.size(); ++i)
        mFieldNames.append("Field" + QByteArray::number(i));
    mFieldCount = int(mFields.size());
}

void ELFCSVParser::BadData()
{
    mEOF = true;
    // Only Eof and the width are reset; names and the line number stay as they were.
    mFieldCount = 0;
}

int ELFCSVParser::RecordCountEstimate() const
{
    if (!mData)
        return 0;
    const int lines = mData->lineCount();
    // Example: 101 lines with a header estimate 100 records; qMax keeps an empty file at 0.
    return mFirstLineNames ? qMax(0, lines - 1) : lines;
}
