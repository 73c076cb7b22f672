/*
 * Supplies the fixed word pools the generator draws from: names, streets, email domains, notes,
 * localities with their postcodes, state postcode ranges, and product kinds, product lines and
 * gifts by brochure. Each pool is written as one '|'-separated literal and split into a new
 * QStringList or vector on every call, so the caller owns its copy and may keep, shuffle or index
 * it freely. Nothing here uses chance; the same call always returns the same entries in the same
 * order, which keeps the seeded Random the only source of variation. Repeated entries act as
 * weights when a caller picks uniformly.
 */
#include "generator/GeneratorWords.h"

namespace KovoGenerator::Words {

namespace {

// Qt's split keeps empty parts by default, so a doubled or trailing bar would add an empty entry.
// Decoding as UTF-8 keeps any non-ASCII text intact. Apostrophes, spaces, quotes and hyphens stay
// inside one entry, because '|' is the only separator.
QStringList split(const char* words)
{
    return QString::fromUtf8(words).split(QLatin1Char('|'));
}

// Each '|' part becomes one Place, in the order written, with the same state text on every entry
// of the call.
std::vector<Place> places(const char* state, const char* list)
{
    // "Locality=postcode|Locality=postcode|..."
    std::vector<Place> result;
    for (const QString& entry : split(list)) {
        // Only the first '=' divides the entry. Without any '=', indexOf gives -1: left(-1) then
        // returns the whole entry and mid(0) returns it too, so locality and postcode would both
        // hold the full text.
        const qsizetype at = entry.indexOf(QLatin1Char('='));
        // The postcode stays text, so a leading zero such as "0800" is kept. The locality comes
        // from the UTF-8 split, while the state is read as Latin-1. The order is locality, then
        // state, then postcode text.
        result.push_back({entry.left(at), QString::fromLatin1(state), entry.mid(at + 1)});
    }
    return result;
}

// Wraps the aggregate so each product line below fits on one line. The bounds are passed through
// unchanged, e.g. 1499 and 2999 for the multivitamins. The shade list is stored with the type, and
// an empty list means the type has no variants.
ProductType type(int category, const char* name, int minCents, int maxCents, const QStringList& shades)
{
    return {category, QString::fromUtf8(name), minCents, maxCents, shades};
}

} // namespace

// Each name appears once, so a uniform pick gives every one the same chance.
QStringList femaleFirstNames()
{
    return split("Sharon|Karen|Michelle|Jennifer|Lisa|Kylie|Nicole|Rebecca|Melissa|Sarah|Jessica|Emma|"
                 "Chloe|Olivia|Charlotte|Amelia|Grace|Hannah|Sophie|Emily|Megan|Danielle|Natalie|"
                 "Kirsty|Tracey|Leanne|Deborah|Julie|Susan|Margaret|Patricia|Helen|Christine|Wendy|"
                 "Robyn|Jenny|Kerry|Lynette|Dianne|Joanne|Kim|Belinda|Renee|Tanya|Amanda|Narelle|"
                 "Bronwyn|Shelley|Vicki|Jodie|Tania|Kate|Lauren|Ashleigh|Brooke|Courtney|Jade|"
                 "Tahlia|Mia|Zoe|Isla|Ava|Ruby|Matilda|Georgia|Holly|Alana|Caitlin|Elise|Fiona|"
                 "Gemma|Heidi|Jacinta|Kristen|Lucy|Maria|Nadia|Penny|Rachel|Sally|Teresa|Vanessa|"
                 "Yvonne|Anh|Mai|Linh|Priya|Aisha|Mei|Sofia|Giulia|Eleni|Dimitra|Rosa|Carmel|"
                 "Noeline|Raelene|Cheryl|Glenys|Maureen|Beverley|Pauline|Denise|Annette|Colleen|"
                 "Simone|Rochelle|Krystal|Bianca|Stacey|Monique|Ebony|Jasmine|Skye|Tegan");
}

// Shorter than the female list; how often each list is chosen is decided by the caller.
QStringList maleFirstNames()
{
    return split("David|Michael|Peter|John|Paul|Mark|Andrew|Steven|Craig|Darren|Shane|Brett|Jason|"
                 "Matthew|Daniel|Luke|Ben|James|Tom|Josh|Nathan|Ryan|Scott|Glenn|Wayne|Trevor|"
                 "Graham|Ian|Kevin|Bruce|Colin|Greg|Tony|Nick|Sam|Jack|Liam|Noah|Oliver|Minh|Raj|"
                 "Marco|George|Barry|Keith|Rodney|Dale|Troy|Heath|Brendan");
}

// Entries such as O'Brien, D'Angelo, Van der Berg and Saint-Clair carry apostrophes, spaces and a
// hyphen, so values built from this list contain those characters.
QStringList surnames()
{
    return split("Smith|Jones|Williams|Brown|Wilson|Taylor|Johnson|White|Martin|Anderson|Thompson|"
                 "Nguyen|Thomas|Walker|Harris|Lee|Ryan|Robinson|Kelly|King|Davis|Wright|Evans|"
                 "Roberts|Green|Hall|Wood|Jackson|Clarke|Patel|Khan|Lewis|James|Phillips|Mitchell|"
                 "Turner|Campbell|Edwards|Cooper|Murphy|Hughes|O'Brien|O'Connor|O'Neill|O'Sullivan|"
                 "O'Donnell|McDonald|McKenzie|MacLeod|McIntyre|Stewart|Hill|Scott|Young|Baker|"
                 "Morris|Bell|Ward|Watson|Morgan|Collins|Carter|Parker|Cook|Bailey|Hunt|Fraser|"
                 "Graham|Kennedy|Ross|Henderson|Russell|Gray|Simpson|Reid|Murray|Bennett|Knight|"
                 "Chapman|Pearce|Tran|Le|Pham|Chen|Wang|Zhang|Li|Singh|Kaur|Papadopoulos|"
                 "Georgiou|Russo|Rossi|Ferrari|Costa|Schultz|Schmidt|Koch|Hoffmann|Lange|Fielke|"
                 "Kleinig|Materne|Menz|Zadow|D'Angelo|D'Souza|Van der Berg|De Luca|Saint-Clair|"
                 "Nicholls|Hocking|Trengove|Pengelly|Penhall|Treloar|Polkinghorne|Hancock|"
                 "Dawson|Fitzgerald|Gallagher|Brennan|Doyle|Quinn|Whitehead|Sutherland|Duncan");
}

// Some street names are two words (Tapleys Hill, Colonel Light), so a street line cannot be split
// on spaces to recover name and type.
QStringList streetNames()
{
    return split("Acacia|Albert|Alexandra|Arthur|Banksia|Beach|Bellevue|Beulah|Boronia|Bridge|"
                 "Brougham|Cambridge|Carrington|Cedar|Church|Clarendon|Coromandel|Crawford|"
                 "Devonshire|Duke|Edward|Elizabeth|Fisher|Flinders|Frome|George|Gilbert|Gordon|"
                 "Grenfell|Hill|Hutt|Jacaranda|Kent|Kingston|Lake|Lorne|Main|Marion|Melbourne|"
                 "Mill|Mitchell|Montacute|Moore|Murray|Norfolk|Osmond|Park|Penfold|Pirie|"
                 "Portrush|Queen|Regent|Rose|Sturt|Stuart|Sydney|Torrens|Victoria|Wakefield|"
                 "Waratah|Wattle|Wellington|William|Windsor|York|Grevillea|Bottlebrush|Myrtle|"
                 "Lavender|Kurrajong|Coolibah|Ironbark|Stringybark|Bluegum|Koonga|Warrego|"
                 "Darling|Lachlan|Hawkesbury|Kurralta|Tapleys Hill|Glen Osmond|Greenhill|"
                 "Kensington|Magill|Stradbroke|Lambert|Hectorville|Reid|Gray|Light|Hindmarsh|"
                 "Colonel Light|Kintore|Sheoak|Banool|Allambie|Yarra|Ormond|Hampden|Somerset");
}

// Duplicates act as weights: of the 17 entries, "Street" appears three times and "Road" and
// "Avenue" twice each. A uniform pick therefore gives Street 3/17 (about 18%), Road and Avenue
// 2/17 each, and every other type 1/17.
QStringList streetTypes()
{
    return split("Street|Street|Street|Road|Road|Avenue|Avenue|Terrace|Crescent|Court|Drive|"
                 "Place|Parade|Grove|Lane|Way|Close");
}

// gmail.com is listed three times among 13 entries, so a uniform pick chooses it about 23% of the
// time (3/13), and every other domain 1/13.
QStringList emailDomains()
{
    return split("bigpond.com|bigpond.net.au|gmail.com|gmail.com|gmail.com|hotmail.com|outlook.com|"
                 "internode.on.net|optusnet.com.au|iinet.net.au|adam.com.au|yahoo.com.au|tpg.com.au");
}

// One note holds an escaped double quote ("Sand"), so note text written from this list may contain
// quote characters. Several notes use " - " as a pause, which stays inside the entry because only
// '|' separates.
QStringList customerNotes()
{
    return split("Prefers a text message rather than a call|Works shifts - phone after 2pm|"
                 "Allergic to lanolin|Likes the new fragrances - bring the tester|"
                 "Buys gifts for her daughters before Christmas|Pays by bank transfer|"
                 "Asked about the Well Being range|Wears \"Sand\" in the liquid foundation|"
                 "Sensitive skin - fragrance free only|Husband pays on Fridays|"
                 "Only orders from the Clearance catalogue|Wants the brochure every campaign|"
                 "Friend of Mrs O'Brien in Wattle Street|Regular order: shower gel and deodorant|"
                 "Collects for the office - several people order through her");
}

// Eleven delivery notes. One holds an apostrophe ("Don't"), another a full stop inside the text
// ("No. 14").
QStringList deliveryNotes()
{
    return split("Leave in the meter box|Side gate - beware of the dog|Deliver to work: reception desk|"
                 "Unit at the back, second driveway|Leave with the neighbour at No. 14|"
                 "Ring the bell twice|Not home on Mondays|Please call before delivering|"
                 "Leave behind the screen door|Drop at the front office of the school|"
                 "Don't leave it on the verandah - it faces west");
}

// Five address status labels.
QStringList addressStatuses()
{
    return split("Dog - beware|Vacant|For Sale|Letterbox broken|Business");
}

// Several localities share a postcode (Rostrevor, Tranmere and Hectorville are all 5073; Payneham,
// Felixstow, Glynde, Marden and Royston Park are all 5070), so a postcode does not identify one
// place here.
std::vector<Place> homeAreaSuburbs()
{
    return places("SA", "Magill=5072|Rostrevor=5073|Tranmere=5073|Hectorville=5073|Campbelltown=5074|"
                        "Newton=5074|Paradise=5075|Athelstone=5076|Payneham=5070|Felixstow=5070|"
                        "Glynde=5070|Marden=5070|Royston Park=5070|St Peters=5069|College Park=5069|"
                        "Stepney=5069|Maylands=5069|Norwood=5067|Kent Town=5067|Beulah Park=5067|"
                        "Rose Park=5067|Kensington=5068|Marryatville=5068|Heathpool=5068|"
                        "St Morris=5068|Trinity Gardens=5068|Burnside=5066|Hazelwood Park=5066");
}

// Every entry also carries "SA", as in homeAreaSuburbs, but none of these localities repeats one
// from that list. Shared postcodes occur here too, e.g. 5041 for five localities.
std::vector<Place> otherStateSuburbs()
{
    return places("SA", "Adelaide=5000|North Adelaide=5006|Glen Osmond=5064|Glenunga=5064|Fullarton=5063|"
                        "Frewville=5063|Parkside=5063|Unley=5061|Malvern=5061|Hyde Park=5061|"
                        "Goodwood=5034|Wayville=5034|Millswood=5034|Clarence Park=5034|"
                        "Black Forest=5035|Everard Park=5035|Forestville=5035|Keswick=5035|"
                        "Mitcham=5062|Torrens Park=5062|Kingswood=5062|Netherby=5062|Belair=5052|"
                        "Blackwood=5051|Eden Hills=5050|Bellevue Heights=5050|"
                        "Colonel Light Gardens=5041|Cumberland Park=5041|Daw Park=5041|"
                        "Panorama=5041|Westbourne Park=5041|Edwardstown=5039|Melrose Park=5039|"
                        "Glenelg=5045|Glenelg North=5045|Somerton Park=5044|Brighton=5048|Hove=5048|"
                        "Seacliff=5049|Marion=5043|Morphettville=5043|Oaklands Park=5046|"
                        "Warradale=5046|Hallett Cove=5158|Aldgate=5154|Stirling=5152|Crafers=5152|"
                        "Mount Barker=5251|Hahndorf=5245|Prospect=5082|Walkerville=5081|Enfield=5085|"
                        "Modbury=5092|Tea Tree Gully=5091|Golden Grove=5125|Salisbury=5108|"
                        "Elizabeth=5112|Gawler=5118|Henley Beach=5022|Semaphore=5019|"
                        "Port Adelaide=5015|Woodville=5011|Findon=5023|Fulham Gardens=5024|"
                        "West Lakes=5021|Mile End=5031|Thebarton=5031|Torrensville=5031|"
                        "Morphett Vale=5162|Noarlunga Centre=5168|Christies Beach=5165|"
                        "Aldinga Beach=5173|McLaren Vale=5171|Victor Harbor=5211");
}

// Joins seven per-state lists into one vector in the order NSW, ACT, VIC, QLD, WA, TAS, NT: 15 + 5
// + 14 + 15 + 12 + 8 + 6 = 75 places, none of them in SA. A uniform pick is therefore weighted by
// how many places each state has, not by any state share.
std::vector<Place> interstatePlaces()
{
    std::vector<Place> all;
    // The loop walks an initializer_list of temporary vectors, each built by places() before the
    // loop starts. NT postcodes are written with a leading zero ("0800"), whereas stateRanges
    // holds the same area as the integer 800.
    for (const auto& list :
         {places("NSW", "Sydney=2000|Surry Hills=2010|Bondi=2026|Manly=2095|Parramatta=2150|"
                        "Penrith=2750|Newcastle=2300|Wollongong=2500|Wagga Wagga=2650|Dubbo=2830|"
                        "Tamworth=2340|Orange=2800|Albury=2640|Coffs Harbour=2450|Byron Bay=2481"),
          places("ACT", "Canberra=2601|Belconnen=2617|Braddon=2612|Woden=2606|Tuggeranong=2900"),
          places("VIC", "Melbourne=3000|Carlton=3053|Fitzroy=3065|St Kilda=3182|Box Hill=3128|"
                        "Dandenong=3175|Frankston=3199|Geelong=3220|Ballarat=3350|Bendigo=3550|"
                        "Shepparton=3630|Mildura=3500|Warrnambool=3280|Traralgon=3844"),
          places("QLD", "Brisbane=4000|Fortitude Valley=4006|Toowong=4066|Indooroopilly=4068|"
                        "Ipswich=4305|Toowoomba=4350|Surfers Paradise=4217|Southport=4215|"
                        "Maroochydore=4558|Noosa Heads=4567|Bundaberg=4670|Rockhampton=4700|"
                        "Mackay=4740|Townsville=4810|Cairns=4870"),
          places("WA", "Perth=6000|Fremantle=6160|Subiaco=6008|Joondalup=6027|Mandurah=6210|"
                       "Bunbury=6230|Busselton=6280|Albany=6330|Geraldton=6530|Kalgoorlie=6430|"
                       "Broome=6725|Karratha=6714"),
          places("TAS", "Hobart=7000|Sandy Bay=7005|Glenorchy=7010|Launceston=7250|Devonport=7310|"
                        "Burnie=7320|Ulverstone=7315|Kingston=7050"),
          places("NT", "Darwin=0800|Casuarina=0810|Palmerston=0830|Katherine=0850|"
                       "Tennant Creek=0860|Alice Springs=0870")}) {
        // Appending keeps each state's places together, in the order the states are listed above.
        all.insert(all.end(), list.begin(), list.end());
    }
    return all;
}

// Hamilton and Bridgewater each appear twice, so a uniform pick chooses them at twice the rate of
// other bases, and names built from this pool can repeat. Some bases also match entries in other
// lists (Kingston, Clarendon, Wellington, York).
QStringList localityBases()
{
    return split("Ashford|Ashbourne|Bellbird|Beverley|Birchgrove|Bonython|Bridgewater|Brookvale|"
                 "Bungaree|Cambridge|Carlton|Chelsea|Clifton|Coburg|Coolangatta|Cranbourne|"
                 "Darlington|Dunmore|Elwood|Epping|Fairfield|Fernhill|Glenroy|Greenwood|Hamilton|"
                 "Hampton|Hawthorn|Highbury|Holbrook|Kenmore|Kingsley|Lakeside|Lindfield|Lyndoch|"
                 "Mooroolbark|Nambucca|Narrabri|Tumut|Wallaroo|Wodonga|Woomera|Yackandandah|"
                 "Yarrawonga|Yeppoon|Murrumbeena|Coonabarabran|Goondiwindi|Cunnamulla|Wanneroo|"
                 "Kununurra|Bungendore|Gunnedah|Kurrajong|Mudgee|Moruya|Narooma|Bega|Cobram|"
                 "Echuca|Kyneton|Benalla|Wangaratta|Sale|Bairnsdale|Stawell|Horsham|Ararat|"
                 "Colac|Camperdown|Portland|Hamilton|Naracoorte|Penola|Millicent|Robe|Kingscote|"
                 "Kadina|Moonta|Clare|Burra|Jamestown|Quorn|Hawker|Ceduna|Streaky|Tumby|Cowell|"
                 "Kimba|Wudinna|Lameroo|Pinnaroo|Loxton|Renmark|Berri|Barmera|Waikerie|Morgan|"
                 "Mannum|Tailem|Meningie|Kingston|Beachport|Eudunda|Kapunda|Nuriootpa|Tanunda|"
                 "Angaston|Birdwood|Lobethal|Woodside|Balhannah|Oakbank|Meadows|Echunga|Macclesfield|"
                 "Strathalbyn|Milang|Goolwa|Yankalilla|Normanville|Myponga|Willunga|Kangarilla|"
                 "Clarendon|Cherry Gardens|Ironbank|Bridgewater|Mylor|Longwood|Kuitpo|Wirrina|"
                 "Toolangi|Warburton|Healesville|Yarra Glen|Kinglake|Whittlesea|Wallan|Kilmore|"
                 "Seymour|Nagambie|Euroa|Violet Town|Mansfield|Bright|Myrtleford|Beechworth|"
                 "Rutherglen|Corowa|Jerilderie|Finley|Deniliquin|Hay|Griffith|Leeton|Narrandera|"
                 "Temora|Cootamundra|Young|Cowra|Forbes|Parkes|Molong|Wellington|Gulgong|"
                 "Coolah|Gilgandra|Coonamble|Walgett|Moree|Inverell|Glen Innes|Tenterfield|"
                 "Stanthorpe|Warwick|Dalby|Chinchilla|Roma|Miles|Gayndah|Kingaroy|Nanango|"
                 "Gympie|Tewantin|Cooroy|Eumundi|Yandina|Nambour|Caloundra|Beerwah|Kilcoy|"
                 "Esk|Lowood|Gatton|Laidley|Boonah|Beaudesert|Canungra|Tamborine|Mudgeeraba|"
                 "Margaret River|Denmark|Manjimup|Pemberton|Bridgetown|Donnybrook|Collie|"
                 "Harvey|Waroona|Pinjarra|Northam|York|Toodyay|Merredin|Narrogin|Katanning|"
                 "Esperance|Carnarvon|Exmouth|Derby|Deloraine|Sheffield|Latrobe|Penguin|"
                 "Smithton|Stanley|Scottsdale|Bridport|St Helens|Swansea|Triabunna|Sorell|"
                 "Richmond|New Norfolk|Huonville|Cygnet|Geeveston|Dover|Nhulunbuy|Batchelor|"
                 "Adelaide River|Pine Creek|Borroloola|Yulara");
}

// Twelve single-word prefixes.
QStringList localityPrefixes()
{
    return split("North|South|East|West|Upper|Lower|Mount|Port|Glen|Lake|Little|Old");
}

// Twenty single-word suffixes.
QStringList localitySuffixes()
{
    return split("Heights|Park|Beach|Valley|Creek|Hills|Vale|Downs|Plains|Bay|Point|Gardens|"
                 "Springs|Flat|Ridge|Junction|Lakes|Estate|Crossing|Bridge");
}

// Six comment labels; each is a single phrase with no separator inside.
QStringList postcodeComments()
{
    return split("PO Boxes|GPO Boxes|Large Volume Receiver|Delivery Area|Community Postal Agency|"
                 "Locked Bags");
}

// Each entry gives a state, its lowest and highest postcode as integers, and a fraction. The
// fractions add up to exactly 1.0 (0.295 + 0.015 + 0.24 + 0.20 + 0.09 + 0.10 + 0.045 + 0.015). The
// ACT range 2600 to 2620 lies inside the NSW range 2000 to 2899, so a number in it fits both
// entries. The NT bounds, 800 and 886, have three digits as integers.
std::vector<StateRange> stateRanges()
{
    return {{"NSW", 2000, 2899, 0.295}, {"ACT", 2600, 2620, 0.015}, {"VIC", 3000, 3999, 0.24},
            {"QLD", 4000, 4899, 0.20},  {"SA", 5000, 5799, 0.09},   {"WA", 6000, 6799, 0.10},
            {"TAS", 7000, 7470, 0.045}, {"NT", 800, 886, 0.015}};
}

// Brochure 1 and brochure 3 each have their own list; every other value, including 0, 2, negative
// or out-of-range numbers, gets the standard catalogue. All shade pools below are split on every
// call, whichever brochure is asked for. The first argument of type() counts categories from 0
// within each brochure, so category 0 means supplements in brochure 1, shop supplies in brochure 3
// and lip products in the default list.
std::vector<ProductType> productTypes(int brochure)
{
    const QStringList lips = split("Berry Crush|Coral Reef|Nude Blush|Ruby Red|Mocha|Pink Lemonade|"
                                   "Plum Wine|Rosewood|Toffee|Fuchsia Flash|Wild Cherry|Mauve Mist|"
                                   "Caramel Kiss|Scarlet|Peach Sorbet");
    const QStringList gloss = split("Crystal Clear|Pink Sparkle|Bronze Shimmer|Raspberry|Champagne|"
                                    "Honey Drop");
    const QStringList balm = split("Cherry|Vanilla|Mint|Natural|Strawberry");
    const QStringList mascara = split("Blackest Black|Brown Black|Navy");
    const QStringList eyes = split("Smoky Nights|Golden Hour|Desert Sand|Ocean Blues|Forest Walk|"
                                   "Rose Quartz|Coffee Bean");
    const QStringList pencils = split("Black|Brown|Charcoal|Navy|Olive|Plum");
    const QStringList foundation = split("Porcelain|Ivory|Fair|Sand|Natural Beige|Warm Beige|"
                                         "Honey|Caramel|Toffee|Mocha");
    const QStringList blush = split("Peach Glow|Pink Petal|Berry Blush|Soft Coral|Bronze");
    const QStringList nails = split("Classic Red|Ballet Slipper|Midnight Blue|Fairy Floss|"
                                    "Coral Crush|Lilac Dream|Silver Moon|Chocolate|Clear Gloss|"
                                    "Tangerine|Emerald|French White");
    const QStringList skin = split("Normal/Dry|Oily/Combination|Sensitive|All Skin Types");
    const QStringList scents = split("Lavender|Vanilla Musk|Coconut|Frangipani|Lemon Myrtle|Rose|"
                                     "Wild Berry|Cucumber & Melon|Sandalwood|Mango|Orange Blossom");
    const QStringList fragrance = split("30ml|50ml|Gift Boxed");
    const QStringList men = split("Sport|Classic|Fresh|Cool Water");
    const QStringList hair = split("Normal Hair|Dry/Damaged|Colour Treated|Volume|Curly");
    const QStringList kids = split("Strawberry|Bubblegum|Watermelon|Grape|Tutti Frutti");
    const QStringList sizes = split("S|M|L|XL|XXL");
    const QStringList shoes = split("6|7|8|9|10|11");
    const QStringList metal = split("Silver|Gold Tone|Rose Gold|Black");
    const QStringList colours = split("Charcoal|Teal|Blush Pink|Navy|White|Sage|Red|Lemon");
    const QStringList flavours = split("Vanilla|Chocolate|Strawberry|Banana|Cookies & Cream");
    const QStringList teas = split("Peppermint|Lemon & Ginger|Chai|Honey|Green|Chamomile");
    const QStringList oils = split("Lavender|Eucalyptus|Tea Tree|Peppermint|Lemongrass|Orange");
    // Shared empty list for types sold without shades or variants.
    const QStringList none;

    // Each case returns a new vector, so changing one caller's copy never affects another call.
    switch (brochure) {
    case 1: // Well Being
        // Nineteen kinds in categories 0 to 3. Short one-off variant lists are split inline rather
        // than named above.
        return {type(0, "Multivitamin Tablets 60pk", 1499, 2999, none),
                type(0, "Magnesium Tablets 100pk", 1299, 2499, none),
                type(0, "Fish Oil 1000mg 200 Capsules", 1599, 2999, none),
                type(0, "Vitamin C Chewables 60pk", 899, 1699, split("Orange|Berry")),
                type(0, "Probiotic Capsules 30pk", 1999, 3499, none),
                type(0, "Collagen Powder 200g", 2999, 4999, split("Unflavoured|Berry")),
                type(1, "Protein Shake 500g", 2499, 3999, flavours),
                type(1, "Meal Replacement Bars 6pk", 999, 1599, split("Chocolate|Caramel|Berry")),
                type(1, "Herbal Tea 25 Bags", 499, 899, teas),
                type(1, "Sleep Tea 20 Bags", 599, 999, none),
                type(2, "Yoga Mat", 1999, 3999, colours),
                type(2, "Resistance Bands Set", 1499, 2999, none),
                type(2, "Foam Roller", 1999, 3499, split("Black|Blue|Pink")),
                type(2, "Stainless Steel Water Bottle 750ml", 1299, 2499, colours),
                type(2, "Pedometer Watch", 1999, 3999, split("Black|White|Pink")),
                type(3, "Massage Oil 100ml", 999, 1999, scents),
                type(3, "Essential Oil 10ml", 799, 1699, oils),
                type(3, "Aromatherapy Diffuser", 2999, 5999, split("White|Timber Look")),
                type(3, "Bath Salts 500g", 899, 1499, oils)};
    case 3: // Rep Deals
        // Eleven kinds in categories 0 to 2.
        return {type(0, "Brochures 10pk", 399, 699, none),
                type(0, "Order Bags 100pk", 499, 899, split("Small|Medium|Large")),
                type(0, "Delivery Satchels 50pk", 699, 1199, none),
                type(0, "Invoice Pads 5pk", 499, 799, none),
                type(1, "Sample Sachets 50pk", 599, 999, split("Face Cream|Foundation|Shower Gel")),
                type(1, "Fragrance Samples 30pk", 699, 1299, none),
                type(1, "Lipstick Testers 12pk", 1499, 2499, none),
                type(1, "Demo Kit", 2999, 5999, split("Skin Care|Make-up|Fragrance")),
                type(2, "Customer Gift Bags 20pk", 799, 1499, none),
                type(2, "Rep Uniform Polo", 1999, 2999, sizes),
                type(2, "Rep Starter Pack", 999, 1999, none)};
    default: // the standard catalogue; the clearance catalogue sells the same kinds
        // Sixty-six kinds in categories 0 to 13. Shade pools are shared between kinds: lips serves
        // three lipstick and liner kinds, foundation serves four face kinds and scents serves many
        // body and home kinds. Those kinds therefore offer the same variant names.
        return {type(0, "Matte Lipstick 3.6g", 999, 1899, lips),
                type(0, "Moisture Lipstick 3.6g", 999, 1899, lips),
                type(0, "Lip Gloss 7ml", 799, 1499, gloss),
                type(0, "Lip Liner Pencil", 599, 1099, lips),
                type(0, "Tinted Lip Balm 4g", 399, 799, balm),
                type(1, "Volume Mascara 10ml", 1199, 2199, mascara),
                type(1, "Eyeshadow Quad 4.8g", 1299, 2299, eyes),
                type(1, "Kohl Eye Pencil", 599, 999, pencils),
                type(1, "Liquid Eyeliner 2ml", 899, 1499, pencils),
                type(2, "Liquid Foundation SPF15 30ml", 1599, 2999, foundation),
                type(2, "Pressed Powder 11g", 1199, 1999, foundation),
                type(2, "Powder Blush 6g", 999, 1699, blush),
                type(2, "Concealer Stick", 899, 1499, foundation),
                type(2, "Make-up Primer 30ml", 1299, 2199, none),
                type(3, "Nail Enamel 12ml", 499, 999, nails),
                type(3, "Nail Hardener 12ml", 599, 999, none),
                type(3, "Cuticle Oil 10ml", 499, 899, none),
                type(4, "Day Cream SPF30 50g", 1999, 3999, skin),
                type(4, "Night Cream 50g", 2199, 4499, skin),
                type(4, "Eye Cream 15g", 1799, 3499, none),
                type(4, "Cleansing Foam 150ml", 999, 1799, skin),
                type(4, "Toner 200ml", 899, 1599, skin),
                type(4, "Hydrating Serum 30ml", 2499, 4999, none),
                type(4, "Clay Mask 75ml", 999, 1699, none),
                type(4, "Hand Cream 75ml", 499, 999, scents),
                type(5, "Shower Gel 250ml", 499, 899, scents),
                type(5, "Body Lotion 400ml", 699, 1299, scents),
                type(5, "Body Butter 200ml", 899, 1599, scents),
                type(5, "Bubble Bath 1L", 699, 1199, scents),
                type(5, "Body Scrub 200ml", 899, 1499, scents),
                type(5, "Roll-On Deodorant 75ml", 299, 599, scents),
                type(6, "Eau de Parfum Spray", 2999, 6999, fragrance),
                type(6, "Eau de Toilette 75ml", 2499, 4999, none),
                type(6, "Body Mist 100ml", 999, 1799, none),
                type(7, "Men's Aftershave 100ml", 1999, 3999, men),
                type(7, "Men's Shave Gel 200ml", 599, 999, men),
                type(7, "Men's Body Wash 250ml", 499, 899, men),
                type(7, "Men's Roll-On 75ml", 299, 599, men),
                type(8, "Shampoo 400ml", 599, 1199, hair),
                type(8, "Conditioner 400ml", 599, 1199, hair),
                type(8, "Hair Mask 200ml", 999, 1699, hair),
                type(8, "Styling Mousse 200g", 599, 999, none),
                type(9, "Kids' Bubble Bath 300ml", 499, 899, kids),
                type(9, "Kids' 2-in-1 Shampoo 250ml", 499, 899, kids),
                type(9, "Kids' Sunscreen SPF50 125ml", 799, 1299, none),
                type(9, "Kids' Lip Balm Set", 599, 999, kids),
                type(10, "Cotton Pyjama Set", 2499, 4499, sizes),
                type(10, "Satin Robe", 2999, 4999, sizes),
                type(10, "Knit Cardigan", 2999, 5499, sizes),
                type(10, "Ladies' Sandals", 1999, 3999, shoes),
                type(10, "Sports Socks 3pk", 799, 1299, sizes),
                type(11, "Sterling Silver Pendant", 1999, 4999, metal),
                type(11, "Drop Earrings", 999, 2499, metal),
                type(11, "Charm Bracelet", 1499, 3499, metal),
                type(11, "Cocktail Ring", 999, 2499, metal),
                type(11, "Ladies' Watch", 2999, 6999, metal),
                type(12, "Non-Stick Frypan 28cm", 2499, 4999, none),
                type(12, "Microfibre Cloths 4pk", 599, 999, colours),
                type(12, "Glass Storage Containers 3pc", 1499, 2999, none),
                type(12, "Scented Candle 200g", 999, 1999, scents),
                type(12, "Bamboo Cutting Board", 1299, 2499, none),
                type(12, "Insulated Drink Bottle 750ml", 1299, 2499, colours),
                type(12, "Tea Towels 3pk", 799, 1499, colours),
                type(13, "Christmas Gift Set", 1999, 4999, split("For Her|For Him|Kids")),
                type(13, "Mother's Day Hamper", 2999, 5999, none),
                type(13, "Travel Kit", 1499, 2999, none)};
    }
}

QStringList productLines(int brochure)
{
    // Uses the same brochure rule as productTypes, so every brochure number other than 1 or 3 gets
    // the eighteen default lines.
    switch (brochure) {
    case 1:
        return split("Well Being|Vitality|Active Life|Inner Balance|Pure Essentials|Nature's Best");
    case 3:
        // Brochure 3 has only two lines, so a uniform pick gives each line half of that brochure's
        // products.
        return split("Kovo|Rep");
    default:
        return split("Silk Touch|Pure Glow|Radiance|Botanica|Velvet|True Colour|Luxe|Essentials|"
                     "Naturals|Ocean Breeze|Coastal Bloom|Wildflower|Outback Gold|Southern Cross|"
                     "Eucalypt|Midnight Orchid|Summer Days|Hydra Plus");
    }
}

// Eight gift names, each one entry with no separator inside.
QStringList giftNames()
{
    return split("Cosmetic Bag|Mini Hand Cream|Travel Mirror|Lip Balm|Nail File Set|Tote Bag|"
                 "Scented Sachet|Make-up Brush");
}

} // namespace KovoGenerator::Words
