-- The brochure exchange file, attached as "expfile"; version 2 carries the
-- specials as well as the products.
create table expfile.productsexport (
  prodcode integer,
  brochure text,
  campaign integer,
  page integer,
  description text,
  shade text,
  price real);

create table expfile.specialsexport (
  id integer,
  buyvalue real,
  buyoption integer,
  listoneoption integer,
  salevalue real,
  salelistoption integer,
  priceoption integer,
  price real,
  pagestart text,
  pageend text,
  description text,
  shade text);

create table expfile.specialitemsexport (
  id integer,
  code integer,
  listno integer,
  prodcode integer,
  campaign integer,
  price real);

pragma expfile.user_version=2;
