/*
 * Turns bytes into text by choosing UTF-8 or Latin-1 for each sequence, reads whole files, and
 * walks lines and fields as views. Lines point into the line walker's own buffer, and fields point
 * into the viewed line, so each view is usable only while that storage lives.
 */
#include "platform/ByteString.h"

#include <QFile>

namespace {

// Length of the valid UTF-8 sequence starting at p (at most n bytes
// available), or 0 when the bytes there are not valid UTF-8. Overlong forms,
// surrogates and code points above U+10FFFF are not valid.
qsizetype utf8SequenceLength(const unsigned char* p, qsizetype n, char32_t& codePoint)
{
    const unsigned char c = p[0];
    if (c < 0x80) {
        codePoint = c;
        return 1;
    }
    qsizetype length;
    char32_t value;
    char32_t smallest;
    // Lead bytes 110xxxxx, 1110xxxx and 11110xxx start two-, three- and four-byte sequences; a
    // stray continuation byte, or 0xF8 and above, starts none.
    if ((c & 0xE0) == 0xC0) {
        length = 2;
        value = c & 0x1F;
        smallest = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3;
        value = c & 0x0F;
        smallest = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4;
        value = c & 0x07;
        smallest = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the buffer is invalid, so its bytes fall back to Latin-1
    // one by one.
    if (n < length)
        return 0;
    for (qsizetype i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (p[i] & 0x3F);
    }
    // C0 80 decodes to 0, below the two-byte minimum 0x80, so an overlong form fails; F4 90 80 80
    // decodes to 0x110000, above the Unicode range.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    codePoint = value;
    return length;
}

} // namespace

QString ByteString::toText(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();

    // Plain ASCII, by far the usual case, needs no decoding work.
    qsizetype i = 0;
    while (i < n && p[i] < 0x80)
        ++i;
    if (i == n)
        return QString::fromLatin1(bytes.data(), n);

    QString text;
    // Each byte gives at most one UTF-16 unit (four bytes give a surrogate pair), so n units
    // suffice.
    text.reserve(n);
    text.append(QLatin1StringView(bytes.data(), i));
    while (i < n) {
        char32_t codePoint = 0;
        const qsizetype length = utf8SequenceLength(p + i, n - i, codePoint);
        if (length == 0) {
            // In "caf" followed by byte E9 at the end, E9 looks like a three-byte lead but has no
            // room, so it becomes U+00E9.
            text.append(QChar(char16_t(p[i]))); // Latin-1: the byte is the code point
            ++i;
            continue;
        }
        if (codePoint > 0xFFFF) {
            const char32_t c[1] = {codePoint};
            text.append(QString::fromUcs4(c, 1));
        } else {
            text.append(QChar(char16_t(codePoint)));
        }
        i += length;
    }
    return text;
}

bool ByteString::readFile(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

ByteLineWalker::ByteLineWalker(QByteArray bytes) : m_Bytes(std::move(bytes))
{
    // rewind returns to m_Start, so a skipped byte-order mark never reappears in the first line.
    if (m_Bytes.startsWith("\xEF\xBB\xBF"))
        m_Start = 3;
    m_Pos = m_Start;
}

bool ByteLineWalker::nextLine(QByteArrayView& line)
{
    const qsizetype n = m_Bytes.size();
    if (m_Pos >= n)
        return false;
    const char* data = m_Bytes.constData();
    qsizetype end = m_Pos;
    while (end < n && data[end] != '\n' && data[end] != '\r')
        ++end;
    line = QByteArrayView(data + m_Pos, end - m_Pos);
    // A CRLF counts as one ending: "a\r\n\nb" gives "a", "" and "b". An ending at the very end
    // moves m_Pos to n, so no empty line follows.
    if (end < n && data[end] == '\r' && end + 1 < n && data[end + 1] == '\n')
        m_Pos = end + 2;
    else
        m_Pos = end + 1;
    return true;
}

void ByteLineWalker::rewind()
{
    m_Pos = m_Start;
}

bool ByteLineWalker::atEnd() const
{
    return m_Pos >= m_Bytes.size();
}

int ByteLineWalker::lineCount() const
{
    // A copy walks instead, so this walker's position is untouched.
    ByteLineWalker walker(*this);
    walker.rewind();
    int count = 0;
    QByteArrayView line;
    while (walker.nextLine(line))
        ++count;
    return count;
}

ByteFieldWalker::ByteFieldWalker(QByteArrayView line, char separator)
    : m_Line(line), m_Separator(separator), m_Done(false)
{
}

bool ByteFieldWalker::nextField(QByteArrayView& field)
{
    if (m_Done)
        return false;
    // Once no separator remains, the rest of the line, possibly empty, is the last field: "a,"
    // gives "a" and "".
    const qsizetype found = m_Line.indexOf(m_Separator, m_Pos);
    if (found < 0) {
        field = m_Line.sliced(m_Pos);
        m_Done = true;
    } else {
        field = m_Line.sliced(m_Pos, found - m_Pos);
        m_Pos = found + 1;
    }
    return true;
}

QList<QByteArrayView> ByteFieldWalker::fields() const
{
    ByteFieldWalker walker(m_Line, m_Separator);
    QList<QByteArrayView> parts;
    QByteArrayView field;
    while (walker.nextField(field))
        parts.append(field);
    return parts;
}
