#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// A small byte-string layer for reading text files as they come, without
// deciding their encoding up front: a buffer of the file's bytes, a walker over
// its lines that can be rewound, a walker over the fields of one line, and the
// conversion of a piece of bytes to text.
namespace ByteString {

// The file's bytes as text: UTF-8 where the bytes are valid UTF-8, and each byte
// that is not taken as Latin-1, so a file written by an old spreadsheet in a
// Western code page still reads sensibly instead of showing replacement marks.
QString toText(QByteArrayView bytes);

// Reads a whole file; false when it cannot be opened or read.
bool readFile(const QString& path, QByteArray& bytes);

} // namespace ByteString

// Walks the lines of a byte buffer. A line ends at LF, CRLF or a lone CR; the
// ending is not part of the line. A final line without an ending is still a
// line, and an ending at the very end of the buffer does not start another.
// A UTF-8 byte-order mark at the start is skipped.
class ByteLineWalker
{
public:
    ByteLineWalker() = default;
    explicit ByteLineWalker(QByteArray bytes);

    // The next line, or false at the end of the buffer.
    bool nextLine(QByteArrayView& line);
    // Back to the first line.
    void rewind();
    bool atEnd() const;
    // How many lines the whole buffer holds (the walk itself is not moved).
    int lineCount() const;

    const QByteArray& bytes() const { return m_Bytes; }

private:
    QByteArray m_Bytes;
    qsizetype m_Start = 0; // first byte after a byte-order mark
    qsizetype m_Pos = 0;
};

// Walks the fields of one line separated by one byte. An empty line has one
// empty field; "a,,b" has three fields, the middle one empty.
class ByteFieldWalker
{
public:
    ByteFieldWalker() = default;
    ByteFieldWalker(QByteArrayView line, char separator);

    bool nextField(QByteArrayView& field);
    bool atEnd() const { return m_Done; }
    // All fields at once, from the start of the line.
    QList<QByteArrayView> fields() const;

private:
    QByteArrayView m_Line;
    char m_Separator = ',';
    qsizetype m_Pos = 0;
    bool m_Done = true;
};
