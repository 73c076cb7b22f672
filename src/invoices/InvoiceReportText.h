#pragma once

#include <QString>
#include <QtGlobal>

// Texts of the invoice reports (detail and packing slips, delivery list,
// tally sheet, invoice summary) and the cell texts they build from a
// record, kept apart from the windows so they are checked on their own.
namespace InvoiceReportText {

inline const QString kTitleDetail = QStringLiteral("Invoice Detail");
inline const QString kTitlePackingSlips = QStringLiteral("Packing Slips");
inline const QString kTitleDeliveryList = QStringLiteral("Delivery List");
inline const QString kTitleTallySheet = QStringLiteral("Tally Sheet");
inline const QString kTitleInvoiceSummary = QStringLiteral("Invoice Summary");
inline const QString kTotalText = QStringLiteral("Total");

inline const QString kColNameHeader = QStringLiteral("Name");
inline const QString kColAddressHeader = QStringLiteral("Address");
inline const QString kColstnumHeader = QStringLiteral("#");
inline const QString kColstnameHeader = QStringLiteral("Address");
inline const QString kColPhone1Header = QStringLiteral("Phone1");
inline const QString kColPhone2Header = QStringLiteral("Phone2");
inline const QString kColInvoiceTTLHeader = QStringLiteral("Amount");
inline const QString kColProdCodeHeader = QStringLiteral("Code");
inline const QString kColQtyHeader = QStringLiteral("Qty");
inline const QString kColDescriptionHeader = QStringLiteral("Description");

inline const QString kHeadingBrochure = QStringLiteral("Brochure");
inline const QString kSortChoiceDescription = QStringLiteral("Sort By Description");
inline const QString kSortChoiceDescriptionNoCampaign =
    QStringLiteral("Sort By Description  - without Campaign");
inline const QString kSortChoiceProdcode = QStringLiteral("Sort By Prodcode");
inline const QString kTallyExplanation = QStringLiteral(
    "This is a list of what you need to order from KOVO to fullfill the invoices you have entered.");

// Stored delivery notes (escaped) on one line: "  Del. Notes " followed by
// the notes with every line break as a blank.
QString DeliveryNotesCell(const QString& storedNotes);
// The first cell of an item line: the quantity, two blanks and the product
// code zero-padded to codeLength; empty for the codes 0 and 1, which are no
// products; the quantity alone for a special.
QString ItemCodeCell(qint64 quantity, qint64 prodcode, int codeLength);
// "  " and the description, followed by " - " and the shade when there is one.
QString ItemDescriptionCell(const QString& description, const QString& shade);
// The description, followed by " - " and the shade when there is one.
QString DescriptionWithShade(const QString& description, const QString& shade);
// The locale's currency symbol followed by the amount as money.
QString DollarAmount(double amount);

} // namespace InvoiceReportText
