-- Schema 6 to 7 (PostgreSQL): the same changes as for the file engine.
alter table products add column modified text;
alter table invoiceitems add column specialid integer;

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

drop view if exists vcustomerswithinvoice;
drop view if exists vinvoicesdetailed;
drop view if exists vinvoiceitemsdetailed;
drop view if exists vtallysheet;

create or replace function kovo_delete_invoice_children() returns trigger as $$
begin
  delete from invoiceitems where invid=old.id;
  delete from payments where invid=old.id;
  return old;
end
$$ language plpgsql;

create or replace function kovo_delete_maildrop_history() returns trigger as $$
begin
  delete from maildrophistory where mdid=old.id;
  return old;
end
$$ language plpgsql;

create trigger invoices_delete_children after delete on invoices
  for each row execute function kovo_delete_invoice_children();
create trigger maildrops_delete_history after delete on maildrops
  for each row execute function kovo_delete_maildrop_history();
