-- The quantities sold of every product (see soldsummary.sql) on a server
-- database: the same table and grouping, typed, kept by triggers of the same
-- names whose functions carry the trigger's name too, so dropping a function
-- drops its trigger.
create table productsold (prodcode integer, brochure text, description text, shade text, qty bigint);
create index productsold_groups on productsold (prodcode, brochure);

-- Counts the rows of the given codes again.
create or replace function productsold_count(codes integer[]) returns void as $$
begin
  delete from productsold where prodcode = any(codes);
  insert into productsold (prodcode, brochure, description, shade, qty)
    select p.prodcode, p.brochure, p.description, p.shade, sum(it.qty)
    from products p left join invoiceitems it on it.prodcode=p.prodcode and it.campaign=p.campaign
    where p.prodcode = any(codes)
    group by p.prodcode, p.brochure, p.description, p.shade;
end
$$ language plpgsql;

create or replace function productsold_line_insert() returns trigger as $$
begin
  perform productsold_count(array[new.prodcode]);
  return null;
end
$$ language plpgsql;
create trigger productsold_line_insert after insert on invoiceitems
  for each row when (new.qty is not null) execute function productsold_line_insert();

create or replace function productsold_line_delete() returns trigger as $$
begin
  perform productsold_count(array[old.prodcode]);
  return null;
end
$$ language plpgsql;
create trigger productsold_line_delete after delete on invoiceitems
  for each row when (old.qty is not null) execute function productsold_line_delete();

create or replace function productsold_line_update() returns trigger as $$
begin
  perform productsold_count(array[old.prodcode, new.prodcode]);
  return null;
end
$$ language plpgsql;
create trigger productsold_line_update after update of prodcode, campaign, qty on invoiceitems
  for each row when (old.prodcode is distinct from new.prodcode or old.campaign is distinct from new.campaign
                     or old.qty is distinct from new.qty)
  execute function productsold_line_update();

-- Every product has a row, so adding or removing one always counts its code.
create or replace function productsold_product_insert() returns trigger as $$
begin
  perform productsold_count(array[new.prodcode]);
  return null;
end
$$ language plpgsql;
create trigger productsold_product_insert after insert on products
  for each row execute function productsold_product_insert();

create or replace function productsold_product_delete() returns trigger as $$
begin
  perform productsold_count(array[old.prodcode]);
  return null;
end
$$ language plpgsql;
create trigger productsold_product_delete after delete on products
  for each row execute function productsold_product_delete();

create or replace function productsold_product_update() returns trigger as $$
begin
  perform productsold_count(array[old.prodcode, new.prodcode]);
  return null;
end
$$ language plpgsql;
create trigger productsold_product_update
  after update of prodcode, campaign, brochure, description, shade on products
  for each row when (old.prodcode is distinct from new.prodcode or old.campaign is distinct from new.campaign
                     or old.brochure is distinct from new.brochure or old.description is distinct from new.description
                     or old.shade is distinct from new.shade)
  execute function productsold_product_update();
