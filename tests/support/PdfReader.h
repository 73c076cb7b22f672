#pragma once

#include <QPageLayout>
#include <QString>

// Printing tests print real PDFs into the test output folder and read them
// back with poppler-utils (pdfinfo, pdftotext).
namespace PdfReader {

// The path of a PDF to print in the test output folder, with the one an
// earlier run left there removed.
QString outputPdf(const QString& name);

// Paper of the given size in points, portrait, without margins: at 72 dpi
// a pixel of the page is a point of the paper.
QPageLayout marginlessPaper(double width, double height);

// The number of pages, -1 when the file does not read.
int pageCount(const QString& pdf);
// The text of one page (1 is the first), laid out as on the paper.
QString pageText(const QString& pdf, int page);
// The left edge (xMin) of the first word of the page that equals word, in
// points; -1 when there is none.
double wordLeft(const QString& pdf, int page, const QString& word);

} // namespace PdfReader
