-- The tables that version 7 added: letterbox drops and commission rates.

create table maildrops (
  id integer primary key,
  area text,
  stnum text,
  stname text,
  status text);

create table maildrophistory (
  id integer primary key,
  mdid integer,
  cid integer,
  campaign integer,
  dropdate text,
  colldate text,
  withorder text);

create table commissions (
  brochure text,
  low real,
  high real,
  rate real);
