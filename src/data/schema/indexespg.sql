-- Indexes of a server database only: partial indexes, which the file
-- engine does not have.

-- The invoices with a stock or personal line, which the payments window and
-- the open-invoice totals leave out: a small part of all lines.
create index if not exists invoiceitems_stock_personal on invoiceitems (invid)
  where personalorder='true' or stockorder='true';
