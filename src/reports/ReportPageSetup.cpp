/*
 * Keeps a report's printer setup in a high-resolution QPrinter, whose page layout and resolution
 * are the setup itself. SetupString writes the layout as percent-encoded key=value text, and
 * SetSetupString reads it back onto the printer. The size getters derive pixel rectangles from
 * that layout at the printer's resolution. MakeJobPrinter copies the setup onto a new printer for
 * a single job. PrintReportSetup ties this to the preferences: it loads the kept text, caps the
 * resolution at 72 dpi, shows the dialog when asked or when nothing valid is kept, and saves what
 * was accepted.
 */
#include "reports/ReportPageSetup.h"

#include "app/AppPrefs.h"
#include "data/kovoAccPrefs.h"
#include "platform/Environment.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QHash>
#include <QStringList>
#include <QUrl>

namespace {

// Ten significant digits keep point sizes such as 595.276 without float noise like
// 595.27600000001.
QString number(double value)
{
    return QString::number(value, 'g', 10);
}

// key=value pairs joined by "&", values percent-encoded.
class SetupText
{
public:
    void add(const QString& key, const QString& value)
    {
        // Percent-encoding keeps an "&" or "=" inside a value, such as one in a printer name, from
        // breaking the split in parse.
        m_Items.append(key + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value)));
    }
    QString text() const { return m_Items.join(QLatin1Char('&')); }

    static QHash<QString, QString> parse(const QString& text)
    {
        QHash<QString, QString> values;
        for (const QString& item : text.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
            const int eq = int(item.indexOf(QLatin1Char('=')));
            // Items without "=" or with an empty key are skipped. A repeated key keeps its last
            // value, because insert replaces.
            if (eq <= 0)
                continue;
            values.insert(item.left(eq), QUrl::fromPercentEncoding(item.mid(eq + 1).toLatin1()));
        }
        return values;
    }

private:
    QStringList m_Items;
};

} // namespace

ReportPageSetup::ReportPageSetup() : m_Printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // Without full-page mode, painting coordinates start at the printable area, so the margins
    // apply.
    m_Printer->setFullPage(false);
}

ReportPageSetup::~ReportPageSetup() = default;

QString ReportPageSetup::SetupString() const
{
    const QPageLayout layout = m_Printer->pageLayout();
    const QSizeF paper = layout.pageSize().size(QPageSize::Point);
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    SetupText query;
    query.add(QStringLiteral("v"), QStringLiteral("1"));
    // The name is stored only for a real printer; PDF output stores an empty name, so loading
    // falls back to the default printer.
    query.add(QStringLiteral("printer"),
                       m_Printer->outputFormat() == QPrinter::NativeFormat ? m_Printer->printerName()
                                                                           : QString());
    query.add(QStringLiteral("page"), layout.pageSize().key());
    query.add(QStringLiteral("w"), number(paper.width()));
    query.add(QStringLiteral("h"), number(paper.height()));
    query.add(QStringLiteral("orient"), layout.orientation() == QPageLayout::Landscape
                                                     ? QStringLiteral("landscape")
                                                     : QStringLiteral("portrait"));
    query.add(QStringLiteral("margins"),
                       QStringList{number(margins.left()), number(margins.top()),
                                   number(margins.right()), number(margins.bottom())}
                           .join(QLatin1Char(',')));
    query.add(QStringLiteral("res"), QString::number(m_Printer->resolution()));
    return query.text();
}

bool ReportPageSetup::SetSetupString(const QString& setup)
{
    const QHash<QString, QString> query = SetupText::parse(setup);
    // The version and a positive paper size are checked before anything is changed, so a rejected
    // string leaves the printer untouched.
    if (query.value(QStringLiteral("v")) != QLatin1String("1"))
        return false;
    bool okW = false, okH = false;
    const double w = query.value(QStringLiteral("w")).toDouble(&okW);
    const double h = query.value(QStringLiteral("h")).toDouble(&okH);
    if (!okW || !okH || w <= 0 || h <= 0)
        return false;

    const QString printer = query.value(QStringLiteral("printer"));
    // A stored printer that is not installed is ignored, and the current printer stays.
    if (!printer.isEmpty() && QPrinterInfo::availablePrinterNames().contains(printer))
        m_Printer->setPrinterName(printer);

    // With FuzzyMatch, a size close to a standard paper is taken as that paper; the name only
    // labels a custom size.
    const QPageSize paper(QSizeF(w, h), QPageSize::Point,
                          query.value(QStringLiteral("page")),
                          QPageSize::FuzzyMatch);
    const QPageLayout::Orientation orientation =
        query.value(QStringLiteral("orient")) == QLatin1String("landscape")
            ? QPageLayout::Landscape
            : QPageLayout::Portrait;
    QMarginsF margins;
    const QStringList m = query.value(QStringLiteral("margins"))
                              .split(QLatin1Char(','));
    // Anything but four values leaves all the margins at zero.
    if (m.size() == 4)
        margins = QMarginsF(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble());
    m_Printer->setPageLayout(QPageLayout(paper, orientation, margins, QPageLayout::Point));

    bool okRes = false;
    const int res = query.value(QStringLiteral("res")).toInt(&okRes);
    if (okRes && res > 0)
        m_Printer->setResolution(res);
    return true;
}

void ReportPageSetup::SetMaxResolution(int dpi)
{
    // The resolution is only ever lowered. For example, 1200 dpi with dpi 72 becomes 72, while 0
    // or a lower current resolution changes nothing.
    if (dpi > 0 && m_Printer->resolution() > dpi)
        m_Printer->setResolution(dpi);
}

int ReportPageSetup::HorizontalResolution() const
{
    return m_Printer->resolution();
}

int ReportPageSetup::VerticalResolution() const
{
    // The printer has one resolution, so both axes report the same value.
    return m_Printer->resolution();
}

int ReportPageSetup::PageWidth() const
{
    // This is the whole sheet in its orientation. A4 portrait at 72 dpi is about 595 pixels wide.
    return m_Printer->pageLayout().fullRectPixels(m_Printer->resolution()).width();
}

int ReportPageSetup::PageHeight() const
{
    return m_Printer->pageLayout().fullRectPixels(m_Printer->resolution()).height();
}

int ReportPageSetup::Width() const
{
    // This is the sheet less the margins; Left and Top below are the left and top margins at the
    // same resolution.
    return m_Printer->pageLayout().paintRectPixels(m_Printer->resolution()).width();
}

int ReportPageSetup::Height() const
{
    return m_Printer->pageLayout().paintRectPixels(m_Printer->resolution()).height();
}

int ReportPageSetup::Left() const
{
    return m_Printer->pageLayout().paintRectPixels(m_Printer->resolution()).left();
}

int ReportPageSetup::Top() const
{
    return m_Printer->pageLayout().paintRectPixels(m_Printer->resolution()).top();
}

std::unique_ptr<QPrinter> ReportPageSetup::MakeJobPrinter() const
{
    // A separate printer keeps any changes made in the print dialog off the kept setup.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (m_Printer->outputFormat() == QPrinter::NativeFormat)
        printer->setPrinterName(m_Printer->printerName());
    printer->setPageLayout(m_Printer->pageLayout());
    printer->setResolution(m_Printer->resolution());
    printer->setFullPage(false);
    return printer;
}

bool ReportPageSetup::PrintReportSetup(QWidget* window, std::shared_ptr<ReportPageSetup>& setup,
                                       bool showDialog)
{
    if (!setup)
        setup = std::make_shared<ReportPageSetup>();
    const QString kept = AppPrefs().GetPref(QString::fromLatin1(kovoAccPrefs::kReportPageSetup));
    // A kept setup that cannot be read is treated like no setup at all and falls through to the
    // dialog below.
    if (!kept.isEmpty() && setup->SetSetupString(kept)) {
        setup->SetMaxResolution(72);
        // Without the dialog, nothing is written back to the preferences.
        if (!showDialog)
            return true;
        // On cancel, the loaded setup remains on the printer but is not saved.
        if (!Environment::current().pageSetup(window, setup->Printer()))
            return false;
        AppPrefs().SetPref(QString::fromLatin1(kovoAccPrefs::kReportPageSetup),
                             setup->SetupString());
        return true;
    }
    // Nothing kept yet (or unreadable): the user chooses the setup first.
    if (!Environment::current().pageSetup(window, setup->Printer()))
        return false;
    AppPrefs().SetPref(QString::fromLatin1(kovoAccPrefs::kReportPageSetup), setup->SetupString());
    return true;
}
