#pragma once

#include <QPageLayout>
#include <QString>

// The paper a list report is laid out and printed on, read from the setup
// string the page-setup dialog keeps (see ReportPageSetup), without a
// printer: for reports written to a PDF file. Sizes are pixels at the
// drawing resolution, which list reports keep at 72 dpi at most.
class ReportPaper
{
public:
    // A4 portrait with half-inch margins: the paper before any setup is kept.
    ReportPaper();
    // The paper of a setup string; the default paper when it is none.
    static ReportPaper FromSetupString(const QString& setup);
    // The setup the list reports keep in the preferences, or the default.
    static ReportPaper Remembered();

    const QPageLayout& Layout() const { return m_Layout; }
    int Resolution() const { return m_Resolution; }
    int PageWidth() const;
    int Width() const;

    // The width of a column that takes the rest of the paper, as the report
    // windows compute it: the printable width (in 72-dpi units) less `less`,
    // never below 40; `fallback` on paper no wider than 400 when the column
    // needs a wide page.
    int PageColumnWidth(int less, int fallback, bool needsWidePage = true) const;

private:
    QPageLayout m_Layout;
    int m_Resolution = 72;
};
