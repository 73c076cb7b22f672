-- Every write to an invoice (its row, its lines, its payments), a customer or
-- a product advances the row's counter "changes". A window remembers the
-- counter it read and stores an edit only while the row still has it, so a
-- write by another program (or another window) is never overwritten unseen.
-- A write that advances the counter itself is left as it is.
create trigger if not exists invoices_count_changes after update on invoices
when new.changes = old.changes
begin
  update invoices set changes = changes + 1 where id = new.id;
end;

create trigger if not exists customers_count_changes after update on customers
when new.changes = old.changes
begin
  update customers set changes = changes + 1 where id = new.id;
end;

create trigger if not exists products_count_changes after update on products
when new.changes = old.changes
begin
  update products set changes = changes + 1 where rowid = new.rowid;
end;

create trigger if not exists invoiceitems_count_insert after insert on invoiceitems
begin
  update invoices set changes = changes + 1 where id = new.invid;
end;

create trigger if not exists invoiceitems_count_delete after delete on invoiceitems
begin
  update invoices set changes = changes + 1 where id = old.invid;
end;

create trigger if not exists invoiceitems_count_update after update on invoiceitems
begin
  update invoices set changes = changes + 1 where id in (old.invid, new.invid);
end;

create trigger if not exists payments_count_insert after insert on payments
begin
  update invoices set changes = changes + 1 where id = new.invid;
end;

create trigger if not exists payments_count_delete after delete on payments
begin
  update invoices set changes = changes + 1 where id = old.invid;
end;

create trigger if not exists payments_count_update after update on payments
begin
  update invoices set changes = changes + 1 where id in (old.invid, new.invid);
end;
