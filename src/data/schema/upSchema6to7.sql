-- Schema 6 to 7 (file engine): product changes are time-stamped, invoice
-- lines remember the special they sold, and the letterbox drops and the
-- commission table arrive. The views are made anew.
alter table products add column modified text;
alter table invoiceitems add column specialid integer;

drop view if exists vinvoicesdetailed;
drop view if exists vinvoiceitemsdetailed;
drop view if exists vcustomerswithinvoice;
drop view if exists vtallysheet;
