-- Indexes for every column that the program joins or filters on.
create index if not exists options_opt on options (opt);
create index if not exists campaigns_orderby on campaigns (orderby);
create index if not exists products_campaign_brochure on products (campaign, brochure, page);
create index if not exists products_description on products (description);
create index if not exists specialitems_code on specialitems (code, listno);
create index if not exists specialitems_product on specialitems (prodcode, campaign);
create index if not exists customers_name on customers (name);
create index if not exists customers_address on customers (stname, stnum);
create index if not exists invoices_campaign on invoices (campaign, ordernumber);
create index if not exists invoices_custid on invoices (custid, campaign);
create index if not exists invoiceitems_invid on invoiceitems (invid);
-- A customer's undelivered items, invoice by invoice (printed invoices).
create index if not exists invoiceitems_invid_delivered on invoiceitems (invid, delivered);
create index if not exists invoiceitems_product on invoiceitems (prodcode, campaign, brochure);
create index if not exists invoiceitems_campaign on invoiceitems (campaign);
create index if not exists invoiceitems_specialid on invoiceitems (specialid);
-- Packing slips and the delivery list look for undelivered or unpaid lines.
create index if not exists invoiceitems_delivered on invoiceitems (delivered, invid);
create index if not exists invoiceitems_paid on invoiceitems (paid, invid);
create index if not exists payments_invid on payments (invid);
create index if not exists maildrops_area on maildrops (area, stname, stnum);
create index if not exists maildrops_address on maildrops (stname, stnum);
create index if not exists maildrophistory_mdid on maildrophistory (mdid, campaign);
create index if not exists maildrophistory_cid on maildrophistory (cid, campaign);
create index if not exists maildrophistory_campaign on maildrophistory (campaign);
create index if not exists commissions_brochure on commissions (brochure, low);
create index if not exists postcodes_locality on postcodes (locality);
create index if not exists postcodes_state on postcodes (state, locality);
create index if not exists postcodes_pcode on postcodes (pcode);
-- The address forms look suburbs up by a prefix in any letter case, with or
-- without the state.
create index if not exists postcodes_lower_locality on postcodes (lower(locality));
create index if not exists postcodes_state_lower_locality on postcodes (state, lower(locality));
-- The quantities sold of a special in the campaigns of its items (product
-- list), read from the index alone.
create index if not exists invoiceitems_special_campaign on invoiceitems (specialid, campaign, qty);
-- A product's lines with their quantities and invoices (product history, the
-- table of quantities sold), read from the index alone.
create index if not exists invoiceitems_product_qty on invoiceitems (prodcode, campaign, brochure, qty, invid);
-- A customer's products: the lines of each invoice and the products they
-- name, read from the indexes alone.
create index if not exists invoiceitems_invid_product on invoiceitems (invid, prodcode, campaign, brochure, qty);
create index if not exists products_described on products (prodcode, campaign, brochure, description, shade);
-- Each invoice's total of its lines (printing list), read from the index
-- alone: the lines' own rows are scattered over a long history.
create index if not exists invoiceitems_invid_total on invoiceitems (invid, ttlprice);
-- A customer's payments (the customer window's outstanding total), read
-- from the index alone: the payments' own rows are scattered over a long
-- history.
create index if not exists payments_invid_credit on payments (invid, credit);
-- The drop tracker's "All" list, by street from the index alone, in the
-- same order as the index of addresses (street, number, id).
create index if not exists maildrops_address_status on maildrops (stname, stnum, id, status);
-- A customer's payments with their dates and amounts (the customer window's
-- payments tab), read from the index alone.
create index if not exists payments_invid_received on payments (invid, rcvd, debit, credit);
-- The customer chooser's list in name order, read from the index alone.
create index if not exists customers_lower_name on customers (lower(name), name, stnum, stname, active);
