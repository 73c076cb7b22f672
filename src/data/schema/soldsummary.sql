-- The quantity sold of every product over all campaigns, as the product list
-- shows it for "All": one row per code, brochure, description and shade that
-- has at least one invoice line with a quantity (lines are matched to
-- products on code and campaign). The columns take their values as the
-- grouping gives them, so they carry no types.
create table productsold (prodcode, brochure, description, shade, qty);
create index productsold_prodcode on productsold (prodcode, brochure);

-- A change to a line or a product changes only the rows of its code, so the
-- triggers count the rows of the codes touched again.
create trigger productsold_line_insert after insert on invoiceitems
when new.qty is not null
begin
  delete from productsold where prodcode=new.prodcode;
  insert into productsold (prodcode, brochure, description, shade, qty)
    select p.prodcode, p.brochure, p.description, p.shade, sum(it.qty)
    from products p join invoiceitems it on it.prodcode=p.prodcode and it.campaign=p.campaign
    where p.prodcode=new.prodcode
    group by p.prodcode, p.brochure, p.description, p.shade having sum(it.qty) is not null;
end;

create trigger productsold_line_delete after delete on invoiceitems
when old.qty is not null
begin
  delete from productsold where prodcode=old.prodcode;
  insert into productsold (prodcode, brochure, description, shade, qty)
    select p.prodcode, p.brochure, p.description, p.shade, sum(it.qty)
    from products p join invoiceitems it on it.prodcode=p.prodcode and it.campaign=p.campaign
    where p.prodcode=old.prodcode
    group by p.prodcode, p.brochure, p.description, p.shade having sum(it.qty) is not null;
end;

create trigger productsold_line_update after update of prodcode, campaign, qty on invoiceitems
when old.prodcode is not new.prodcode or old.campaign is not new.campaign or old.qty is not new.qty
begin
  delete from productsold where prodcode in (old.prodcode, new.prodcode);
  insert into productsold (prodcode, brochure, description, shade, qty)
    select p.prodcode, p.brochure, p.description, p.shade, sum(it.qty)
    from products p join invoiceitems it on it.prodcode=p.prodcode and it.campaign=p.campaign
    where p.prodcode in (old.prodcode, new.prodcode)
    group by p.prodcode, p.brochure, p.description, p.shade having sum(it.qty) is not null;
end;

-- Products without sold lines (a brochure being imported or typed) cost one
-- look-up each.
create trigger productsold_product_insert after insert on products
when exists (select 1 from invoiceitems it where it.prodcode=new.prodcode and it.campaign=new.campaign
             and it.qty is not null)
begin
  delete from productsold where prodcode=new.prodcode;
  insert into productsold (prodcode, brochure, description, shade, qty)
    select p.prodcode, p.brochure, p.description, p.shade, sum(it.qty)
    from products p join invoiceitems it on it.prodcode=p.prodcode and it.campaign=p.campaign
    where p.prodcode=new.prodcode
    group by p.prodcode, p.brochure, p.description, p.shade having sum(it.qty) is not null;
end;

create trigger productsold_product_delete after delete on products
when exists (select 1 from invoiceitems it where it.prodcode=old.prodcode and it.campaign=old.campaign
             and it.qty is not null)
begin
  delete from productsold where prodcode=old.prodcode;
  insert into productsold (prodcode, brochure, description, shade, qty)
    select p.prodcode, p.brochure, p.description, p.shade, sum(it.qty)
    from products p join invoiceitems it on it.prodcode=p.prodcode and it.campaign=p.campaign
    where p.prodcode=old.prodcode
    group by p.prodcode, p.brochure, p.description, p.shade having sum(it.qty) is not null;
end;

create trigger productsold_product_update
after update of prodcode, campaign, brochure, description, shade on products
when (old.prodcode is not new.prodcode or old.campaign is not new.campaign or old.brochure is not new.brochure
      or old.description is not new.description or old.shade is not new.shade)
 and (exists (select 1 from invoiceitems it where it.prodcode=old.prodcode and it.campaign=old.campaign
              and it.qty is not null)
      or exists (select 1 from invoiceitems it where it.prodcode=new.prodcode and it.campaign=new.campaign
                 and it.qty is not null))
begin
  delete from productsold where prodcode in (old.prodcode, new.prodcode);
  insert into productsold (prodcode, brochure, description, shade, qty)
    select p.prodcode, p.brochure, p.description, p.shade, sum(it.qty)
    from products p join invoiceitems it on it.prodcode=p.prodcode and it.campaign=p.campaign
    where p.prodcode in (old.prodcode, new.prodcode)
    group by p.prodcode, p.brochure, p.description, p.shade having sum(it.qty) is not null;
end;
