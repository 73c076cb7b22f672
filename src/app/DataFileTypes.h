#pragma once

#include <QString>
#include <QStringList>

// The four kinds of file the program opens. On this desktop a file's kind is
// told by its extension; the type and creator codes are kept for files that
// travel to desktops that stamp them.
namespace DataFileTypes {

struct FileType
{
    QString Name;
    QStringList Extensions; // with the dot, lower case
    QString TypeCode;
    QString Creator;        // empty when the kind has none
};

const FileType& KovoAccountsDataFile();
const FileType& KovoAccountsCampaignDataFile();
const FileType& KovoAccountsBrochureDataFile();
const FileType& CSV();

// The kind of the file at path, told by its extension (ignoring case), or
// nullptr for any other file.
const FileType* TypeOf(const QString& path);

// Marks a file as being of the given kind. This desktop keeps no type or
// creator codes, so the extension alone carries the kind and nothing is
// written.
void Stamp(const QString& path, const FileType& type);

} // namespace DataFileTypes
