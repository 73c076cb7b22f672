#pragma once

#include <QPageLayout>
#include <QRect>
#include <QString>
#include <memory>

class QPrinter;
class QWidget;

// A printer setup: the chosen printer, paper, orientation and margins, and
// the resolution drawing is done at. It can be saved to and loaded from a
// line of text (the setup string), shown in the page-setup dialog, and gives
// the printers of print jobs.
//
// The setup string is a list of key=value pairs joined by "&", each value
// percent-encoded (as in a URL query), for example
//   v=1&printer=Office%20Laser&page=A4&w=595.276&h=841.89&orient=portrait&margins=18,18,18,18
// with the keys
//   v        format version, 1
//   printer  printer name; empty for the default printer (or PDF output
//            when the computer has no printer)
//   page     paper name (informational; the paper is found from w and h)
//   w, h     paper width and height in points (1/72 inch), portrait
//   orient   "portrait" or "landscape"
//   margins  left, top, right and bottom margin in points
//   res      drawing resolution in dots per inch; absent for the printer's own
// Unknown keys are ignored; a printer that no longer exists falls back to the
// default printer.
class ReportPageSetup
{
public:
    ReportPageSetup();
    ~ReportPageSetup();
    ReportPageSetup(const ReportPageSetup&) = delete;
    ReportPageSetup& operator=(const ReportPageSetup&) = delete;

    // The printer the page-setup dialog works on.
    QPrinter* Printer() const { return m_Printer.get(); }

    QString SetupString() const;
    // False when the text is not a setup string (the setup is then unchanged).
    bool SetSetupString(const QString& setup);

    // Limits the drawing resolution (the list reports draw at 72 dpi, so that
    // one screen pixel is one point on paper).
    void SetMaxResolution(int dpi);

    // Sizes in pixels at the drawing resolution. Width and Height are the
    // printable area, PageWidth and PageHeight the paper; Left and Top are the
    // printable area's offset on the paper.
    int HorizontalResolution() const;
    int VerticalResolution() const;
    int PageWidth() const;
    int PageHeight() const;
    int Width() const;
    int Height() const;
    int Left() const;
    int Top() const;
    QRect PrintableRect() const { return QRect(0, 0, Width(), Height()); }

    // A printer for one print job with this setup, for the print dialog.
    std::unique_ptr<QPrinter> MakeJobPrinter() const;

    // The shared page setup of the list reports: creates `setup` when empty,
    // loads the setup kept in the preferences (key "8") and limits it to
    // 72 dpi; shows the page-setup dialog when asked, or always when no setup
    // has been kept yet, and keeps the accepted setup. False when the user
    // cancelled the dialog: the caller then does not print.
    static bool PrintReportSetup(QWidget* window, std::shared_ptr<ReportPageSetup>& setup,
                                 bool showDialog);

private:
    std::unique_ptr<QPrinter> m_Printer;
};
