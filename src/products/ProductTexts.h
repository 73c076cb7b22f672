/*
 * Fixed user-facing texts of the product windows: column headings, menu entry captions, prompts
 * that name the field to fix, and a prefix and mark for campaigns.
 */
#pragma once

#include <QString>

// Texts of the product windows: column headings, menu entries and messages.
namespace ProductTexts {
// The headings follow the column order of ProductRows::ListRows, from brochure to quantity.
inline const QString kColBrochureHeading = QStringLiteral("Broch");
inline const QString kColPageHeading = QStringLiteral("Page");
inline const QString kColProdCodeHeading = QStringLiteral("Code");
inline const QString kColDescriptionHeading = QStringLiteral("Description");
inline const QString kColShadeHeading = QStringLiteral("Shade");
inline const QString kColPriceHeading = QStringLiteral("Price");
inline const QString kColQtyHeading = QStringLiteral("Qty");

inline const QString kHistory = QStringLiteral("Show History");
inline const QString kHistoryAll = QStringLiteral("Show All History");
inline const QString kEditProduct = QStringLiteral("Edit Product");

// kThisCampaignStart is followed by a campaign number to form the code field's mark in the entry
// form; for example, a product found in campaign 202407 shows "in-7".
inline const QString kNoProdFound = QStringLiteral("No Products Found");
inline const QString kCampaignPrefix = QStringLiteral("Campaign - ");
inline const QString kThisCampaignStart = QStringLiteral("in-");

// The five messages below are shown by the entry form when a field fails its check or a
// duplication fails.
inline const QString kYearMessage = QStringLiteral("The Year must be 4 digits.");
inline const QString kCampaignMessage = QStringLiteral("What campaign is this for?");
inline const QString kProdcodeMessage = QStringLiteral("You need to enter the product code.");
inline const QString kDescriptionMessage = QStringLiteral("You must enter the product description.");
inline const QString kDuplicateError = QStringLiteral("Error duplicating");
} // namespace ProductTexts
