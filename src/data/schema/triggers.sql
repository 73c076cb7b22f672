-- Deleting an invoice deletes its lines and payments; deleting a
-- letterbox-drop address deletes its drop history.
create trigger if not exists invoices_delete_children after delete on invoices
begin
  delete from invoiceitems where invid=old.id;
  delete from payments where invid=old.id;
end;

create trigger if not exists maildrops_delete_history after delete on maildrops
begin
  delete from maildrophistory where mdid=old.id;
end;
