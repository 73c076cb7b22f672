#pragma once

#include <QByteArray>
#include <QString>

class ZRDataSource;

// A postcode file the size of the postal service's, made here
// deterministically so every run measures the same thing, and its import.
namespace KovoBench {

constexpr int kPostcodeLines = 17000;

// The postal service's layout: a header line, every value in double quotes,
// ten columns of which the import uses the first four, CRLF line ends.
QByteArray postcodeFile(int lines);
// The 17,000-line postcode file in the run's work folder, written once.
QString postcodeCsv();
// The whole import as the import window runs it: read the file, replace the
// table in one transaction, vacuum.
bool importPostcodes(ZRDataSource* data);

} // namespace KovoBench
