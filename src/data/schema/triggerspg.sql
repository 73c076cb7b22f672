-- Deleting an invoice deletes its lines and payments; deleting a
-- letterbox-drop address deletes its drop history (server database).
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
