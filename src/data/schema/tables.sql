-- The tables of a data file that version 6 already had (in their version 7 form).

create table options (opt text, data text);

create table campaigns (
  id integer not null,
  ordernumber integer not null,
  orderby text,
  delivery text,
  primary key (id, ordernumber));

create table products (
  prodcode integer not null,
  brochure text not null,
  campaign integer not null,
  page integer,
  description text,
  shade text,
  price real,
  modified text,
  changes integer not null default 0,
  primary key (prodcode, campaign, brochure));

create table specials (
  id integer primary key,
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

create table specialitems (
  id integer primary key,
  code integer,
  listno integer,
  prodcode integer,
  campaign integer,
  price real);

create table customers (
  id integer primary key,
  created text,
  active text,
  defaultorder integer,
  name text,
  stnum text,
  stname text,
  suburb text,
  state text,
  postcode text,
  phone1 text,
  phone2 text,
  email text,
  notes text,
  delnotes text,
  changes integer not null default 0);

create table invoices (
  id integer primary key,
  custid integer,
  campaign integer,
  ordernumber integer,
  orderdate text,
  deliverydue text,
  deliverynotes text,
  invprinted text,
  personalorder text,
  stockorder text,
  delivered text,
  paid text,
  changes integer not null default 0);

create table invoiceitems (
  id integer primary key,
  invid integer,
  ordered text,
  brochure text,
  campaign integer,
  prodcode integer,
  qty integer,
  price real,
  ttlprice real,
  personalorder text,
  stockorder text,
  paid text,
  delivered text,
  specialid integer);

create table payments (
  id integer primary key,
  invid integer,
  rcvd text default (datetime('now','localtime')),
  debit real,
  credit real);

create table postcodes (
  id integer primary key,
  pcode text,
  locality text,
  state text,
  comments text);
