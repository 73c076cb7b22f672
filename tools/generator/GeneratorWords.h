#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The vocabulary of generated data files: Australian names, streets, suburbs
// and postcodes, and the products of the four brochures.
namespace KovoGenerator::Words {

QStringList femaleFirstNames();
QStringList maleFirstNames();
QStringList surnames();
QStringList streetNames();
QStringList streetTypes();
QStringList emailDomains();
QStringList customerNotes();
QStringList deliveryNotes();
QStringList addressStatuses(); // the free statuses beyond the four fixed ones

struct Place
{
    QString locality;
    QString state;
    QString postcode;
};

// Real suburbs of the representative's own area and of the rest of the
// state; customers live in these, and the postcode list contains them.
std::vector<Place> homeAreaSuburbs();
std::vector<Place> otherStateSuburbs();
// Real places in the other states, listed first in the postcode table.
std::vector<Place> interstatePlaces();

// Parts from which the rest of the postcode list is made up.
QStringList localityBases();
QStringList localityPrefixes();
QStringList localitySuffixes();
QStringList postcodeComments();

struct StateRange
{
    const char* state;
    int first;  // lowest postcode
    int last;   // highest postcode
    double share; // of the whole list
};
std::vector<StateRange> stateRanges();

// A kind of product as the brochures print it: the words after the line
// name, a price band and the shades (colours, sizes, scents) it comes in.
struct ProductType
{
    int category;  // section of the brochure; products are paged by it
    QString name;
    int minCents;
    int maxCents;
    QStringList shades; // empty: the product has no shade
};

// The brochures' products: brochure 0 "KC", 1 "WB", 2 "CL", 3 "RD".
std::vector<ProductType> productTypes(int brochure);
QStringList productLines(int brochure);

// Gift rewards named in spend-and-get specials.
QStringList giftNames();

} // namespace KovoGenerator::Words
