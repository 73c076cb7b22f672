-- The tables of a server database that version 6 already had (in their
-- version 7 form): those of a data file, with ids from sequences and money as
-- double precision numbers.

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
  price double precision,
  modified text,
  changes integer not null default 0,
  primary key (prodcode, campaign, brochure));

create table specials (
  id serial primary key,
  buyvalue double precision,
  buyoption integer,
  listoneoption integer,
  salevalue double precision,
  salelistoption integer,
  priceoption integer,
  price double precision,
  pagestart text,
  pageend text,
  description text,
  shade text);

create table specialitems (
  id serial primary key,
  code integer,
  listno integer,
  prodcode integer,
  campaign integer,
  price double precision);

create table customers (
  id serial primary key,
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
  id serial primary key,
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
  id serial primary key,
  invid integer,
  ordered text,
  brochure text,
  campaign integer,
  prodcode integer,
  qty integer,
  price double precision,
  ttlprice double precision,
  personalorder text,
  stockorder text,
  paid text,
  delivered text,
  specialid integer);

create table payments (
  id serial primary key,
  invid integer,
  rcvd text default to_char(localtimestamp, 'YYYY-MM-DD HH24:MI:SS'),
  debit double precision,
  credit double precision);

create table postcodes (
  id serial primary key,
  pcode text,
  locality text,
  state text,
  comments text);
