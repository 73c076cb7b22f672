-- Indexes of a server database only: partial indexes, which the file
-- engine does not have, and covering ones for lists the server would
-- otherwise read line by line from all over its tables (it then plans a
-- read of the whole table instead).

-- The lines of stock and personal orders, a small part of all lines: the
-- invoices the payments window and the open-invoice totals leave out, and
-- the invoice list's sales of stock.
create index if not exists invoiceitems_stock_personal on invoiceitems (invid, ttlprice)
  where personalorder='true' or stockorder='true';

-- The open lines (not delivered or not paid), with what the payments
-- window, the delivery list and the dashboard's figures ask of them.
create index if not exists invoiceitems_open on invoiceitems (invid, delivered, paid, stockorder, personalorder)
  where delivered is null or paid is null;

-- An invoice's lines counted, paid, delivered and summed (the customer's
-- invoices) from the index alone.
create index if not exists invoiceitems_invid_state on invoiceitems (invid, id, paid, delivered, ttlprice);

-- An invoice's lines split into customer, stock and brochure sales (the
-- dashboard's campaigns, the commission estimate) from the index alone.
create index if not exists invoiceitems_invid_sales on invoiceitems (invid, stockorder, personalorder, brochure, ttlprice);
