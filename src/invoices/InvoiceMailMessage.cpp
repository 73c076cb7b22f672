/*
 * Builds one customer's invoice message. For takes the name and trimmed address from the first
 * copy and fills the subject and body templates; WritePdfs then writes each copy as its own PDF in
 * a per-campaign folder and collects the paths in attachments, which Arguments turns into the mail
 * program's command line. File and folder names pass through safePart and a byte cap, and a name
 * already taken gets a number added. ValidAddress lets the caller screen the address before
 * anything is written.
 */
#include "invoices/InvoiceMailMessage.h"

#include "data/SafeFile.h"
#include "invoices/InvoiceCopyDrawing.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QRegularExpression>

namespace {

const QString kSentFolder = QStringLiteral("Kovo Accounts/Sent Invoices");
const QString kFolderError = QStringLiteral("The folder %1 could not be made. Nothing has been sent.");
// Room for the folder's own limit of 255 bytes with " 99" and ".pdf" added.
constexpr int kMaxNameBytes = 200;
// The report margins, in points.
constexpr double kMargin = 18;

bool allowedInFileName(char32_t c)
{
    if (QChar::isLetterOrNumber(c) || QChar::isMark(c))
        return true;
    // Letters, digits and combining marks of any script pass, as do the listed ASCII punctuation
    // marks; the caller replaces every other character.
    return c < 0x80 && QByteArrayLiteral(" -_.,()&+'").contains(char(c));
}

// Spaces of any kind (tabs, line breaks) become one space. Characters that
// a file name cannot hold (/, NUL), that other systems or the
// user's tools trip over (\, :, quotes, *, ?, <, >, |, control characters)
// and pictures (emoji) become "_".
QString safePart(const QString& text)
{
    QString safe;
    for (char32_t c : text.toUcs4()) {
        if (QChar::isSpace(c))
            safe.append(QLatin1Char(' '));
        else if (allowedInFileName(c))
            safe.append(QString::fromUcs4(&c, 1));
        else
            safe.append(QLatin1Char('_'));
    }
    // For example, "a/b:\tc" reaches this line as "a_b_ c"; simplified then collapses runs of
    // spaces and trims both ends.
    safe = safe.simplified();
    // No hidden file, no "." or ".." for a name.
    while (safe.startsWith(QLatin1Char('.')))
        safe.remove(0, 1);
    return safe.trimmed();
}

// Cut at a whole character.
QString cutToBytes(const QString& text, int bytes)
{
    QString cut;
    int used = 0;
    for (char32_t c : text.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        // Bytes are counted in UTF-8, so a limit of 5 cuts "ééé" (2 bytes each) to "éé"; a zero or
        // negative limit gives an empty string.
        used += int(character.toUtf8().size());
        if (used > bytes)
            break;
        cut += character;
    }
    return cut.trimmed();
}

// Creates the folder and those above it that are missing, owner-only.
bool makeFolder(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        return true;
    const QString parent = QFileInfo(folder).absolutePath();
    // The recursion climbs until it finds an existing folder; at the root the parent equals the
    // folder, which ends the climb.
    if (parent != folder && !makeFolder(parent))
        return false;
    QDir dir;
    // A folder that appears between the check and mkdir still counts as made.
    if (!dir.mkdir(folder))
        return QFileInfo(folder).isDir();
    // Only folders made here are narrowed to owner-only; existing folders keep their permissions.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ExeOwner);
    return true;
}

} // namespace

InvoiceMailMessage InvoiceMailMessage::For(const QVector<InvoiceCopy>& copies,
                                           const QString& subject, const QString& body,
                                           const QString& repName)
{
    InvoiceMailMessage message;
    if (copies.isEmpty())
        return message;
    const InvoiceCopy& first = copies.first();
    QStringList campaigns;
    // Each campaign is listed once, in order of first appearance: copies in 11, 11 and 12 give
    // "11, 12".
    for (const InvoiceCopy& copy : copies)
        if (!campaigns.contains(copy.CampaignText()))
            campaigns.append(copy.CampaignText());
    const QString campaign = campaigns.join(QStringLiteral(", "));
    message.name = first.name;
    message.address = first.email.trimmed();
    message.subject = Fill(subject, campaign, first.name, repName);
    message.body = Fill(body, campaign, first.name, repName);
    return message;
}

bool InvoiceMailMessage::WritePdfs(const QVector<InvoiceCopy>& copies,
                                   const QString& documentsFolder, QString* error)
{
    for (const InvoiceCopy& copy : copies) {
        const QString folder = Folder(documentsFolder, copy.CampaignText());
        // Stops at the first copy that fails; PDFs written before it stay on disk and in
        // attachments.
        if (!makeFolder(folder)) {
            if (error)
                *error = kFolderError.arg(QDir::toNativeSeparators(folder));
            return false;
        }
        const QString path = FreePath(folder, FileName(copy.CampaignText(), copy.name));
        if (!WritePdf(path, {copy}, error))
            return false;
        attachments.append(path);
    }
    return true;
}

QStringList InvoiceMailMessage::Arguments() const
{
    // The address comes last as a plain argument; ValidAddress refuses a leading '-', so the
    // address cannot be read as an option.
    QStringList arguments{QStringLiteral("--utf8")};
    for (const QString& file : attachments)
        arguments << QStringLiteral("--attach") << file;
    arguments << QStringLiteral("--subject") << subject << QStringLiteral("--body") << body
              << address;
    return arguments;
}

bool InvoiceMailMessage::ValidAddress(const QString& address)
{
    if (address.isEmpty() || address.startsWith(QLatin1Char('-')))
        return false;
    for (QChar c : address)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    // Needs exactly one '@', neither first nor last: "a@b" passes, while "@b", "a@" and "a@b@c"
    // fail.
    return at > 0 && at == address.lastIndexOf(QLatin1Char('@')) && at < address.size() - 1;
}

QString InvoiceMailMessage::FileName(const QString& campaign, const QString& customerName)
{
    const QString start = QStringLiteral("Invoice ") + safePart(campaign);
    // The customer name gets whatever remains of kMaxNameBytes after the start and the joining
    // space; an empty name leaves "Invoice <campaign>.pdf" with no trailing space.
    const QString name = cutToBytes(safePart(customerName),
                                    kMaxNameBytes - int(start.toUtf8().size()) - 1);
    return (name.isEmpty() ? start : start + QLatin1Char(' ') + name) + QStringLiteral(".pdf");
}

QString InvoiceMailMessage::Folder(const QString& documentsFolder, const QString& campaign)
{
    const QString part = safePart(campaign);
    // An empty campaign becomes "_", so its files still get a folder of their own.
    return QDir(documentsFolder)
        .filePath(kSentFolder + QLatin1Char('/') + (part.isEmpty() ? QStringLiteral("_") : part));
}

QString InvoiceMailMessage::FreePath(const QString& folder, const QString& fileName)
{
    const QDir dir(folder);
    QString path = dir.filePath(fileName);
    const QString base = QFileInfo(fileName).completeBaseName();
    const QString suffix = QFileInfo(fileName).suffix();
    // Counts up from 2 until a name is free: if "Invoice 11 A.pdf" is taken, the result is
    // "Invoice 11 A 2.pdf", then "Invoice 11 A 3.pdf".
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1 %2.%3").arg(base).arg(n).arg(suffix));
    return path;
}

bool InvoiceMailMessage::WritePdf(const QString& path, const QVector<InvoiceCopy>& copies,
                                  QString* error)
{
    // Drawn in memory, then written beside the name and put in place whole.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setCreator(QStringLiteral("Kovo Accounts"));
        writer.setTitle(QFileInfo(path).completeBaseName());
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(kMargin, kMargin, kMargin, kMargin),
                                         QPageLayout::Point));
        if (!InvoiceCopyDrawing::Print(writer, copies)) {
            if (error)
                *error = SafeFile::FailureMessage(path, QStringLiteral("the pages could not be drawn"));
            return false;
        }
    }
    SafeFile file(path);
    // Each step runs only if the one before it succeeded; the failure message comes from the file.
    if (file.Open() && file.Write(pdf.data()) && file.Commit())
        return true;
    if (error)
        *error = file.FailureMessage();
    return false;
}

QString InvoiceMailMessage::Fill(const QString& text, const QString& campaign, const QString& name,
                                 const QString& repName)
{
    // One pass, so that a name holding "{rep}" stays as it is.
    static const QRegularExpression field(QStringLiteral("\\{(campaign|name|rep)\\}"));
    // For example, "Dear {name}" with the name "A {rep}" gives "Dear A {rep}"; an unknown field
    // such as "{date}" is copied unchanged, and the text after the last match is appended at the
    // end.
    QString filled;
    qsizetype from = 0;
    for (auto it = field.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        filled += text.mid(from, m.capturedStart() - from);
        const QString key = m.captured(1);
        filled += key == QLatin1String("campaign") ? campaign
                  : key == QLatin1String("name")   ? name
                                                   : repName;
        from = m.capturedEnd();
    }
    return filled + text.mid(from);
}
