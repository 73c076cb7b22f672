// The CSV reader and the byte-string walkers under it.

#include "platform/ByteString.h"
#include "postcodes/ELFCSVParser.h"
#include "postcodes/ElfCSVField.h"

#include <QTemporaryDir>
#include <QtTest>

#include <limits>

namespace {

// Every record the usual reading loop sees, each as its values joined by "|".
QStringList readAll(ELFCSVParser& csv)
{
    QStringList records;
    while (!csv.Eof()) {
        QStringList values;
        for (int i = 1; i <= csv.FieldCount(); ++i) {
            const auto field = csv.IdxField(i);
            values << (field ? field->StringValue() : QStringLiteral("<none>"));
        }
        records << values.join(QLatin1Char('|'));
        csv.MoveNext();
    }
    return records;
}

// Collects every line the walker yields; Latin-1 maps each byte to one character, so the bytes
// come back unchanged.
QStringList lines(const QByteArray& bytes)
{
    ByteLineWalker walker(bytes);
    QStringList result;
    QByteArrayView line;
    while (walker.nextLine(line))
        result << QString::fromLatin1(line.toByteArray());
    return result;
}

} // namespace

class TestCsv : public QObject
{
    Q_OBJECT

private slots:
    void lineWalker_data();
    void lineWalker();
    void lineWalkerRewinds();
    void fieldWalker_data();
    void fieldWalker();
    void toText_data();
    void toText();

    void stripQuotes_data();
    void stripQuotes();
    void numbers_data();
    void numbers();

    void reading_data();
    void reading();
    void columnNames_data();
    void columnNames();
    void commaInsideQuotesSplits();
    void idxFieldOutsideTheLine();
    void fieldByName();
    void moveFirstStartsOver();
    void missingFileIsAtEnd();
    void readsAFileFromDisk();
};

void TestCsv::lineWalker_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");

    // CR, LF and CRLF each end a line; a last line without an ending still counts, and an ending
    // at the very end adds no empty line.
    QTest::newRow("LF") << QByteArray("a\nb\nc") << QStringList{"a", "b", "c"};
    QTest::newRow("CRLF") << QByteArray("a\r\nb\r\nc\r\n") << QStringList{"a", "b", "c"};
    QTest::newRow("CR") << QByteArray("a\rb\rc\r") << QStringList{"a", "b", "c"};
    QTest::newRow("mixed") << QByteArray("a\r\nb\nc\rd") << QStringList{"a", "b", "c", "d"};
    QTest::newRow("blank lines kept") << QByteArray("a\n\nb\r\n\r\nc") << QStringList{"a", "", "b", "", "c"};
    // LF followed by CR is two endings, so an empty line lies between them.
    QTest::newRow("LF CR is two endings") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    QTest::newRow("empty") << QByteArray() << QStringList{};
    QTest::newRow("only an ending") << QByteArray("\n") << QStringList{""};
    // The byte-order mark at the start is not part of the first line.
    QTest::newRow("byte-order mark skipped") << QByteArray("\xEF\xBB\xBFPcode\nx") << QStringList{"Pcode", "x"};
}

void TestCsv::lineWalker()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    QCOMPARE(lines(bytes), expected);
    // lineCount must agree with the number of lines the walk yields.
    QCOMPARE(ByteLineWalker(bytes).lineCount(), expected.size());
}

void TestCsv::lineWalkerRewinds()
{
    ByteLineWalker walker(QByteArray("\xEF\xBB\xBFone\r\ntwo\r\n"));
    QByteArrayView line;
    QVERIFY(walker.nextLine(line));
    QVERIFY(walker.nextLine(line));
    QVERIFY(!walker.nextLine(line));
    QVERIFY(walker.atEnd());
    QCOMPARE(walker.lineCount(), 2); // counting does not move the walk
    // After rewind the walk starts after the byte-order mark again.
    walker.rewind();
    QVERIFY(walker.nextLine(line));
    QCOMPARE(line, QByteArrayView("one"));
}

void TestCsv::fieldWalker_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QStringList>("expected");

    // N separators give N+1 fields, so an empty line is one empty field and a trailing comma adds
    // an empty last field.
    QTest::newRow("three") << QByteArray("a,b,c") << QStringList{"a", "b", "c"};
    QTest::newRow("empty middle") << QByteArray("a,,b") << QStringList{"a", "", "b"};
    QTest::newRow("trailing separator") << QByteArray("a,b,") << QStringList{"a", "b", ""};
    QTest::newRow("empty line is one empty field") << QByteArray("") << QStringList{""};
    QTest::newRow("quotes are not special") << QByteArray("\"a,b\",c") << QStringList{"\"a", "b\"", "c"};
}

void TestCsv::fieldWalker()
{
    QFETCH(QByteArray, line);
    QFETCH(QStringList, expected);
    ByteFieldWalker walker(line, ',');
    QStringList fields;
    QByteArrayView field;
    while (walker.nextField(field))
        fields << QString::fromLatin1(field.toByteArray());
    QCOMPARE(fields, expected);
    // fields() gives the whole split at once, with the same count as the walk.
    QCOMPARE(walker.fields().size(), expected.size());
}

void TestCsv::toText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("ascii") << QByteArray("MOUNT BARKER") << QStringLiteral("MOUNT BARKER");
    // Valid UTF-8 sequences decode, including four-byte ones.
    QTest::newRow("utf-8") << QByteArray("Caf\xC3\xA9 \xE2\x82\xAC") << QStringLiteral("Café €");
    QTest::newRow("utf-8 outside the BMP") << QByteArray("\xF0\x9F\x98\x80") << QString::fromUcs4(U"\U0001F600", 1);
    // A byte that does not begin a valid UTF-8 sequence is read as Latin-1 on its own, so both
    // encodings can mix in one value.
    QTest::newRow("latin-1 byte") << QByteArray("Caf\xE9") << QStringLiteral("Café");
    QTest::newRow("latin-1 among utf-8")
        << QByteArray("\xC3\xA9t\xE9 \xC3\xA0") << QStringLiteral("été à");
    // Overlong, cut-off and surrogate sequences are not UTF-8: each of their bytes becomes its
    // Latin-1 character, e.g. C0 80 gives U+00C0 and U+0080.
    QTest::newRow("overlong form is not utf-8") << QByteArray("\xC0\x80") << QStringLiteral("À\u0080");
    QTest::newRow("cut-off sequence") << QByteArray("a\xE2\x82") << QStringLiteral("aâ\u0082");
    QTest::newRow("encoded surrogate is not utf-8")
        << QByteArray("\xED\xA0\x80") << QStringLiteral("í\u00A0\u0080");
}

void TestCsv::toText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(ByteString::toText(bytes), expected);
}

void TestCsv::stripQuotes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // At most one quote character comes off each end, either kind and independently, so the ends
    // need not match; inner quotes stay and a lone quote leaves nothing.
    QTest::newRow("double quotes") << "\"5000\"" << "5000";
    QTest::newRow("apostrophes") << "'5000'" << "5000";
    QTest::newRow("leading only") << "\"Adelaide" << "Adelaide";
    QTest::newRow("trailing only") << "Adelaide\"" << "Adelaide";
    QTest::newRow("mixed ends") << "'Adelaide\"" << "Adelaide";
    QTest::newRow("one pair only") << "\"\"x\"\"" << "\"x\"";
    QTest::newRow("inner apostrophe kept") << "\"O'Connor\"" << "O'Connor";
    QTest::newRow("empty quoted") << "\"\"" << "";
    QTest::newRow("lone quote") << "\"" << "";
    QTest::newRow("nothing") << "" << "";
}

void TestCsv::stripQuotes()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ElfCSVField::StripQuotes(text), expected);
    // ElfCSVField strips quotes from both its name and its value.
    QCOMPARE(ElfCSVField(text, text).Name, expected);
    QCOMPARE(ElfCSVField(QString(), text).StringValue(), expected);
}

void TestCsv::numbers_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("integer");
    QTest::addColumn<double>("real");

    // The value is unquoted first, so "0800" reads as 800.
    QTest::newRow("quoted postcode") << "\"0800\"" << 800 << 800.0;
    // IntegerValue truncates toward zero and DoubleValue keeps the fraction.
    QTest::newRow("fraction truncated") << "12.9" << 12 << 12.9;
    QTest::newRow("negative truncated toward zero") << "-3.7" << -3 << -3.7;
    QTest::newRow("not a number") << "Adelaide" << 0 << 0.0;
    QTest::newRow("empty") << "" << 0 << 0.0;
    // Only the leading number is read; text after it is ignored.
    QTest::newRow("leading number") << "5000 SA" << 5000 << 5000.0;
    QTest::newRow("exponent") << "1e3" << 1000 << 1000.0;
    // Outside the qint32 range IntegerValue is held to its limits while DoubleValue keeps the full
    // value.
    QTest::newRow("too large keeps to the range")
        << "99999999999" << std::numeric_limits<qint32>::max() << 99999999999.0;
    QTest::newRow("too small keeps to the range")
        << "-99999999999" << std::numeric_limits<qint32>::min() << -99999999999.0;
}

void TestCsv::numbers()
{
    QFETCH(QString, value);
    QFETCH(int, integer);
    QFETCH(double, real);
    const ElfCSVField field(QStringLiteral("n"), value);
    QCOMPARE(field.IntegerValue(), integer);
    QCOMPARE(field.DoubleValue(), real);
}

void TestCsv::reading_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("firstLineNames");
    QTest::addColumn<int>("fieldCount");
    QTest::addColumn<QStringList>("records");

    // The header sets the width; a trailing comma counts as an empty fourth field.
    QTest::newRow("header of four, lines of four")
        << QByteArray("Pcode,Locality,State,Comments\n5000,ADELAIDE,SA,\n5006,NORTH ADELAIDE,SA,x\n")
        << true << 4 << QStringList{"5000|ADELAIDE|SA|", "5006|NORTH ADELAIDE|SA|x"};
    // Reading stops at the first line whose width differs from the header, wider or narrower, a
    // blank line included, and later lines are not read.
    QTest::newRow("a line of five ends the reading there")
        << QByteArray("a,b,c,d\n1,2,3,4\n1,2,3,4,5\n6,7,8,9\n") << true << 4
        << QStringList{"1|2|3|4"};
    QTest::newRow("a shorter line ends it too")
        << QByteArray("a,b,c,d\n1,2,3,4\n\n6,7,8,9\n") << true << 4 << QStringList{"1|2|3|4"};
    QTest::newRow("quotes come off")
        << QByteArray("\"Pcode\",\"Locality\"\r\n\"5000\",\"ADELAIDE\"\r\n") << true << 2
        << QStringList{"5000|ADELAIDE"};
    // Without a header the first line is both the width and the first record.
    QTest::newRow("without header the first line sets the width")
        << QByteArray("5000,ADELAIDE,SA\n5006,NORTH ADELAIDE,SA") << false << 3
        << QStringList{"5000|ADELAIDE|SA", "5006|NORTH ADELAIDE|SA"};
    QTest::newRow("header only") << QByteArray("Pcode,Locality,State,Comments\n") << true << 4
                                 << QStringList{};
    // An empty file has width 0 and no records.
    QTest::newRow("empty file") << QByteArray() << true << 0 << QStringList{};
    QTest::newRow("CR line endings")
        << QByteArray("a,b\r1,2\r3,4\r") << true << 2 << QStringList{"1|2", "3|4"};
    QTest::newRow("latin-1 and utf-8 values")
        << QByteArray("a,b\nCaf\xE9,Caf\xC3\xA9\n") << true << 2 << QStringList{"Café|Café"};
}

void TestCsv::reading()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, firstLineNames);
    QFETCH(int, fieldCount);
    QFETCH(QStringList, records);

    // This constructor parses bytes in memory; after readAll, Eof must stay true.
    ELFCSVParser csv(bytes, firstLineNames);
    QCOMPARE(csv.FieldCount(), fieldCount);
    QCOMPARE(readAll(csv), records);
    QVERIFY(csv.Eof());
}

void TestCsv::columnNames_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("firstLineNames");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("from the header, quotes stripped")
        << QByteArray("\"Pcode\",\"Locality\",State\n1,2,3\n") << true
        << QStringList{"Pcode", "Locality", "State"};
    // Without a header the names are Field1 to FieldN, N being the first line's width.
    QTest::newRow("generated without a header")
        << QByteArray("1,2,3,4\n5,6,7,8\n") << false
        << QStringList{"Field1", "Field2", "Field3", "Field4"};
}

void TestCsv::columnNames()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, firstLineNames);
    QFETCH(QStringList, names);
    ELFCSVParser csv(bytes, firstLineNames);
    QStringList got;
    for (int i = 1; i <= csv.FieldCount(); ++i)
        got << csv.IdxField(i)->Name;
    QCOMPARE(got, names);
}

void TestCsv::commaInsideQuotesSplits()
{
    // Not supported: the value is split in two, the first part without its
    // leading quote and the second without its trailing one, and the wider
    // line ends the reading.
    ELFCSVParser csv(QByteArray("a,b,c\n\"1\",\"Hobart, GPO\",\"x\"\n"), true);
    // The first data line is four fields wide, so there are no records and Eof is true at once;
    // IdxField still reads that line, up to its fourth field.
    QCOMPARE(csv.FieldCount(), 3);
    QVERIFY(csv.Eof());
    QCOMPARE(csv.IdxField(2)->StringValue(), QStringLiteral("Hobart"));
    QCOMPARE(csv.IdxField(3)->StringValue(), QStringLiteral(" GPO"));
    QCOMPARE(csv.IdxField(4)->StringValue(), QStringLiteral("x"));
}

void TestCsv::idxFieldOutsideTheLine()
{
    ELFCSVParser csv(QByteArray("a,b,c,d\n1,2,3,4\n"), true);
    // Indexes outside 1 to FieldCount give no field.
    QVERIFY(!csv.IdxField(0));
    QVERIFY(!csv.IdxField(5));
    QVERIFY(!csv.IdxField(-1));
    QCOMPARE(csv.IdxField(2)->StringValue(), QStringLiteral("2"));
    QCOMPARE(csv.IdxField(4)->Name, QStringLiteral("d"));
}

void TestCsv::fieldByName()
{
    // Two columns share the name Locality.
    ELFCSVParser csv(QByteArray("\"Pcode\",\"Locality\",\"Locality\"\n\"5000\",\"ADELAIDE\",\"second\"\n"), true);
    // Both the stripped name and the header as written find a field, but the match is
    // case-sensitive and the first of duplicate names wins.
    QCOMPARE(csv.Field("Locality")->StringValue(), QStringLiteral("ADELAIDE")); // the first one
    QCOMPARE(csv.Field("\"Pcode\"")->IntegerValue(), 5000);                      // as written
    QVERIFY(!csv.Field("locality"));                                             // byte for byte
    QVERIFY(!csv.Field("State"));
}

void TestCsv::moveFirstStartsOver()
{
    // Without a header the widths come from the lines read: starting over
    // after the reading stopped on a narrower line reads the file again.
    ELFCSVParser csv(QByteArray("1,2\n3,4\n5\n"), false);
    QCOMPARE(readAll(csv), (QStringList{"1|2", "3|4"}));
    // MoveFirst starts over from the first line, so Eof clears and the width is 2 again.
    csv.MoveFirst();
    QVERIFY(!csv.Eof());
    QCOMPARE(csv.FieldCount(), 2);
    QCOMPARE(readAll(csv), (QStringList{"1|2", "3|4"}));

    ELFCSVParser withHeader(QByteArray("a,b\n1,2\n3,4\n"), true);
    QCOMPARE(readAll(withHeader).size(), 2);
    withHeader.MoveFirst();
    QCOMPARE(readAll(withHeader), (QStringList{"1|2", "3|4"}));
}

void TestCsv::missingFileIsAtEnd()
{
    // A missing or empty path behaves as an empty file: at end, width 0, and MoveNext and
    // MoveFirst leave it at end.
    ELFCSVParser missing(QStringLiteral("/nonexistent/postcodes.csv"), true);
    QVERIFY(missing.Eof());
    QCOMPARE(missing.FieldCount(), 0);
    missing.MoveNext();
    missing.MoveFirst();
    QVERIFY(missing.Eof());
    QVERIFY(!missing.IdxField(1));

    ELFCSVParser none(QString(), true);
    QVERIFY(none.Eof());
    QCOMPARE(none.FieldCount(), 0);
}

void TestCsv::readsAFileFromDisk()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pc.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A byte-order mark, a quoted header and one quoted record, all with CRLF endings; the last
    // value is an empty quoted field.
    file.write("\xEF\xBB\xBF\"Pcode\",\"Locality\",\"State\",\"Comments\"\r\n"
               "\"7000\",\"HOBART\",\"TAS\",\"\"\r\n");
    file.close();
    ELFCSVParser csv(path, true);
    QCOMPARE(csv.FieldCount(), 4);
    // Right after construction the current record is the first data line.
    QCOMPARE(csv.Field("Pcode")->StringValue(), QStringLiteral("7000"));
    // One data line gives an estimate of 1 record.
    QCOMPARE(csv.RecordCountEstimate(), 1);
    QCOMPARE(readAll(csv), QStringList{"7000|HOBART|TAS|"});
}

QTEST_MAIN(TestCsv)
#include "tst_csv.moc"
