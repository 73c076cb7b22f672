-- The quantity sold of every product over all campaigns, as the product list
-- shows it for "All": one row per code, brochure, description and shade of the
-- products, with the sum of the quantities of its invoice lines (lines are
-- matched to products on code and campaign), null when none has a quantity.
-- Unsold products keep their row so that the list reads every product from
-- here. The columns take their values as the grouping gives them, so they
-- carry no types.
create table productsold (prodcode, brochure, description, shade, qty);
-- Named for the rows of unsold products: a file whose table holds sold rows
-- only lacks it and gets the table built again when opened.
create index productsold_groups on productsold (prodcode, brochure);

-- A change to a line or a product changes only the rows of its code, so the
-- triggers count the rows of the codes touched again.
create trigger productsold_line_insert after insert on invoiceitems
when new.qty is not null
begin
  delete from productsold where prodcode=new.prodcode;
  insert into productsold (prodcode, brochure, description, shade, qty)
    select p.prodcode, p.brochure, p.description, p.shade, sum(it.qty)
    from products p left join invoiceitems it on it.prodcode=p.prodcode and it.campaign=p.campaign
    where p.prodcode=new.prodcode
    group by p.prodcode, p.brochure, p.description, p.shade;
end;

create trigger productsold_line_delete after delete on invoiceitems
when old.qty is not null
begin
  delete from productsold where prodcode=old.prodcode;
  insert into productsold (prodcode, brochure, description, shade, qty)
    select p.prodcode, p.brochure, p.description, p.shade, sum(it.qty)
    from products p left join invoiceitems it on it.prodcode=p.prodcode and it.campaign=p.campaign
    where p.prodcode=old.prodcode
    group by p.prodcode, p.brochure, p.description, p.shade;
end;

create trigger productsold_line_update after update of prodcode, campaign, qty on invoiceitems
when old.prodcode is not new.prodcode or old.campaign is not new.campaign or old.qty is not new.qty
begin
  delete from productsold where prodcode in (old.prodcode, new.prodcode);
  insert into productsold (prodcode, brochure, description, shade, qty)
    select p.prodcode, p.brochure, p.description, p.shade, sum(it.qty)
    from products p left join invoiceitems it on it.prodcode=p.prodcode and it.campaign=p.campaign
    where p.prodcode in (old.prodcode, new.prodcode)
    group by p.prodcode, p.brochure, p.description, p.shade;
end;

-- Every product has a row, so adding or removing one always counts its code.
create trigger productsold_product_insert after insert on products
begin
  delete from productsold where prodcode=new.prodcode;
  insert into productsold (prodcode, brochure, description, shade, qty)
    select p.prodcode, p.brochure, p.description, p.shade, sum(it.qty)
    from products p left join invoiceitems it on it.prodcode=p.prodcode and it.campaign=p.campaign
    where p.prodcode=new.prodcode
    group by p.prodcode, p.brochure, p.description, p.shade;
end;

create trigger productsold_product_delete after delete on products
begin
  delete from productsold where prodcode=old.prodcode;
  insert into productsold (prodcode, brochure, description, shade, qty)
    select p.prodcode, p.brochure, p.description, p.shade, sum(it.qty)
    from products p left join invoiceitems it on it.prodcode=p.prodcode and it.campaign=p.campaign
    where p.prodcode=old.prodcode
    group by p.prodcode, p.brochure, p.description, p.shade;
end;

create trigger productsold_product_update
after update of prodcode, campaign, brochure, description, shade on products
when old.prodcode is not new.prodcode or old.campaign is not new.campaign or old.brochure is not new.brochure
     or old.description is not new.description or old.shade is not new.shade
begin
  delete from productsold where prodcode in (old.prodcode, new.prodcode);
  insert into productsold (prodcode, brochure, description, shade, qty)
    select p.prodcode, p.brochure, p.description, p.shade, sum(it.qty)
    from products p left join invoiceitems it on it.prodcode=p.prodcode and it.campaign=p.campaign
    where p.prodcode in (old.prodcode, new.prodcode)
    group by p.prodcode, p.brochure, p.description, p.shade;
end;
