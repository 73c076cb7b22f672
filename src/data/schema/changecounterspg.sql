-- Every write to an invoice (its row, its lines, its payments), a customer or
-- a product advances the row's counter "changes" (server database). A window
-- remembers the counter it read and stores an edit only while the row still
-- has it, so a write by another program is never overwritten unseen. A write
-- that advances the counter itself is left as it is.
create or replace function kovo_count_change() returns trigger as $$
begin
  if new.changes = old.changes then
    new.changes := old.changes + 1;
  end if;
  return new;
end
$$ language plpgsql;

-- A line or payment written counts as a change of its invoice (of both, when
-- it moves from one to another).
create or replace function kovo_count_invoice_change() returns trigger as $$
begin
  if tg_op <> 'INSERT' then
    update invoices set changes = changes + 1 where id = old.invid;
  end if;
  if tg_op = 'INSERT' or (tg_op = 'UPDATE' and new.invid is distinct from old.invid) then
    update invoices set changes = changes + 1 where id = new.invid;
  end if;
  return null;
end
$$ language plpgsql;

create or replace trigger invoices_count_changes before update on invoices
  for each row execute function kovo_count_change();
create or replace trigger customers_count_changes before update on customers
  for each row execute function kovo_count_change();
create or replace trigger products_count_changes before update on products
  for each row execute function kovo_count_change();
create or replace trigger invoiceitems_count_changes after insert or update or delete on invoiceitems
  for each row execute function kovo_count_invoice_change();
create or replace trigger payments_count_changes after insert or update or delete on payments
  for each row execute function kovo_count_invoice_change();
