/*
 * Runs the poppler tools pdfinfo and pdftotext as child processes and picks numbers or text out of
 * their standard output with regular expressions. Each query starts a new process on the file and
 * waits up to 30 seconds. A tool that does not finish in time gives empty output, which reads as
 * -1 or as empty text.
 */
#include "support/PdfReader.h"

#include "support/TestData.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>

namespace PdfReader {

namespace {

// The program's standard output; empty when it did not finish in time.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdftotext(const QString& pdf, int page, const QString& mode)
{
    // -f and -l both set to page limit the output to that one page; the trailing "-" sends it to
    // standard output.
    return run(QStringLiteral("pdftotext"), {mode, QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                             QString::number(page), pdf, QStringLiteral("-")});
}

} // namespace

QString outputPdf(const QString& name)
{
    const QString path = QDir(testOutputDir()).filePath(name);
    // Removing the old file first means a test that prints nothing cannot pass on a PDF an earlier
    // run left behind.
    QFile::remove(path);
    return path;
}

QPageLayout marginlessPaper(double width, double height)
{
    return QPageLayout(QPageSize(QSizeF(width, height), QPageSize::Point, QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF());
}

int pageCount(const QString& pdf)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run(QStringLiteral("pdfinfo"), {pdf}));
    // pdfinfo prints a line such as "Pages: 3", and the digits after it are the count.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString pageText(const QString& pdf, int page)
{
    return pdftotext(pdf, page, QStringLiteral("-layout"));
}

double wordLeft(const QString& pdf, int page, const QString& word)
{
    const QRegularExpression re(
        QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>%1</word>").arg(QRegularExpression::escape(word)));
    const QRegularExpressionMatch m = re.match(pdftotext(pdf, page, QStringLiteral("-bbox")));
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

} // namespace PdfReader
