/*
 * Holds fixed English strings for menu items, headings and messages as inline constants. Being
 * inline, each constant has one definition shared by every file that includes the header.
 */
#pragma once

#include <QString>
#include <QStringList>

// Texts shared by menus, headings and messages across the program.
namespace kovoTexts {
// Each entry is a two-letter code, a dash and a name; the first three end in two spaces that are
// part of the text, and the last has none.
inline const QStringList kBrochureOptions = {
    QStringLiteral("KC - Standard Kovo Catalog  "), QStringLiteral("WB - Well Being Catalog  "),
    QStringLiteral("CL - Clearance Catalog  "), QStringLiteral("RD - Rep Deals")};
inline const QString kDelNoteHeader = QStringLiteral("Del. Notes");
inline const QString kMenuPersonalInvoice = QStringLiteral("Personal Invoice");
inline const QString kMenuStockOrder = QStringLiteral("Stock Order");
inline const QString kMenuCustomerInvoice = QStringLiteral("Customer Invoice");
inline const QString kMenuDeliver = QStringLiteral("Deliver");
inline const QString kMenuPayFull = QStringLiteral("Pay in Full");
inline const QString kMenuPayFullDeliver = QStringLiteral("Pay in Full and Deliver");
inline const QString kMenuDetailReport = QStringLiteral("Detail Report");
// Holds the same text as kovoOptions::kOptionAll, but is a separate constant.
inline const QString kOrderAllOption = QStringLiteral("All");
inline const QString kNoActionAvailable = QStringLiteral("No Action Available");
inline const QString kBrochure = QStringLiteral("Brochure");
inline const QString kCollect = QStringLiteral("Collect");
inline const QString kDrop = QStringLiteral("Drop");
inline const QString kOrderWith = QStringLiteral("Order with");
inline const QString kMenuPrintInvoice = QStringLiteral("Print Invoice");
inline const QString kMenuDeliverItem = QStringLiteral("Deliver Item");
// Worded as a statement rather than a command, unlike the other kMenu texts.
inline const QString kMenuItemDelivered = QStringLiteral("Item has been delivered");
inline const QString kMenuRemove = QStringLiteral("Remove Item");
inline const QString kMenuToCurrent = QStringLiteral("Move to Current Campaign");
inline const QString kMenuToNextCampaign = QStringLiteral("Move to Next Campaign");
inline const QString kUnableToUndoDelivery =
    QStringLiteral("Unable to Cancel because there was an error undoing the item delivery.");
inline const QString kBadMoveMessage = QStringLiteral("Can't move item to next campaign");
inline const QString kMenuPartialPayDeliver = QStringLiteral("Partial Payment or Delivery");
// A prefix whose trailing space separates it from the text appended after it.
inline const QString kProfitPrefix = QStringLiteral("Profit - ");
inline const QString kCustomers = QStringLiteral("Customers");
inline const QString kHelpManual = QStringLiteral("Open Manual");
inline const QString kHelpWebSupport = QStringLiteral("Support on Web");
inline const QString kHelpEmailSupport = QStringLiteral("eMail Support");
inline const QString kMenuDeleteInvoice = QStringLiteral("Delete Invoice");
// A prefix ending in a space, with the name of what is saved appended after it.
inline const QString kExportPrefix = QStringLiteral("Saving to ");
} // namespace kovoTexts

namespace CommonTexts {
// In Qt menu text an ampersand marks the following letter as the keyboard mnemonic; Print, Page
// Setup and Quit carry none.
inline const QString kFileMenu = QStringLiteral("&File");
inline const QString kFileClose = QStringLiteral("&Close");
inline const QString kFilePrint = QStringLiteral("Print");
inline const QString kFilePSetup = QStringLiteral("Page Setup");
inline const QString kFileQuit = QStringLiteral("Quit");
inline const QString kEditMenu = QStringLiteral("&Edit");
inline const QString kEditUndo = QStringLiteral("&Undo");
inline const QString kEditCut = QStringLiteral("Cu&t");
inline const QString kEditCopy = QStringLiteral("&Copy");
inline const QString kEditPaste = QStringLiteral("&Paste");
inline const QString kEditSelectAll = QStringLiteral("Select &All");
inline const QString kEditPreferences = QStringLiteral("Preferences...");
} // namespace CommonTexts
