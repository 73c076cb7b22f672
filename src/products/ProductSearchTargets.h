#pragma once

#include <QString>
#include <QtGlobal>

// The windows the product search (wSelectProduct) hands its chosen rows to.
// A caller implements the one of its kind and sets the search's matching
// field (mInvoiceWindow, mProductEntryWindow or mProductEntrySpecialWindow)
// before showing it modally. Rows without a product (the "No Products Found"
// row) are never handed over.

// The invoice editor: each chosen product or special becomes a new line.
class InvoiceProductTarget
{
public:
    virtual ~InvoiceProductTarget() = default;
    // code: a product code, or the id of a special (above 999999);
    // campaignNumber: the campaign's number within its year (11 of 2007-11).
    virtual void AddProduct(qint64 code, int campaignNumber) = 0;
};

// The product entry form: the first chosen product is loaded into it.
class ProductEntryTarget
{
public:
    virtual ~ProductEntryTarget() = default;
    // The product's code, its campaign identifier (200711) and brochure, as text.
    virtual void EditProduct(const QString& code, const QString& campaign, const QString& brochure) = 0;
};

// The specials form: every chosen product joins its second list.
class SpecialListTarget
{
public:
    virtual ~SpecialListTarget() = default;
    virtual void AddToListTwo(qint64 code, const QString& page, const QString& description,
                              const QString& shade) = 0;
};
