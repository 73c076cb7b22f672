-- Schema 6 to 7 (PostgreSQL): the same changes as for the file engine. The
-- new tables, indexes, triggers and views follow from their own scripts.
alter table products add column modified text;
alter table invoiceitems add column specialid integer;

drop view if exists vcustomerswithinvoice;
drop view if exists vinvoicesdetailed;
drop view if exists vinvoiceitemsdetailed;
drop view if exists vtallysheet;
