-- The tables that version 7 added to a server database: letterbox drops and
-- commission rates.

create table maildrops (
  id serial primary key,
  area text,
  stnum text,
  stname text,
  status text);

create table maildrophistory (
  id serial primary key,
  mdid integer,
  cid integer,
  campaign integer,
  dropdate text,
  colldate text,
  withorder text);

create table commissions (
  brochure text,
  low double precision,
  high double precision,
  rate double precision);
