-- The products of every customer (see customerproducts.sql) on a server
-- database: the same tables and grouping, typed, kept by triggers of the same
-- names whose functions carry the trigger's name too, so dropping a function
-- drops its trigger.
create table customerproducts (custid integer, code integer, campaign integer, qty bigint,
  description text, shade text);
create index customerproducts_code on customerproducts (custid, code);

-- The triggers below name the (customer, code) pairs a change touches by
-- inserting them here; this one counts the pair's rows again and leaves the
-- table empty.
create table customerproducts_changed (custid integer, code integer);

create or replace function customerproducts_count() returns trigger as $$
begin
  delete from customerproducts where custid=new.custid and code=new.code;
  insert into customerproducts (custid, code, campaign, qty, description, shade)
    select new.custid, g.code, max(g.campaign), sum(g.qty),
      coalesce((select p.description from products p where p.prodcode=g.code and p.campaign=g.pcampaign
                and (p.brochure=g.brochure or g.brochure='bb') order by p.brochure limit 1),
               (select s.description from specials s where s.id=g.code and g.code>999999)) as description,
      coalesce((select p.shade from products p where p.prodcode=g.code and p.campaign=g.pcampaign
                and (p.brochure=g.brochure or g.brochure='bb') order by p.brochure limit 1),
               (select s.shade from specials s where s.id=g.code and g.code>999999)) as shade
    from (select max(i.campaign) as campaign, it.prodcode as code, it.campaign as pcampaign,
            it.brochure as brochure, sum(it.qty) as qty
          from invoices i join invoiceitems it on it.invid=i.id
          where i.custid=new.custid and it.prodcode=new.code
          group by it.prodcode, it.campaign, it.brochure) g
    group by g.code, description, shade;
  delete from customerproducts_changed;
  return null;
end
$$ language plpgsql;
create trigger customerproducts_count after insert on customerproducts_changed
  for each row execute function customerproducts_count();

create or replace function customerproducts_line_insert() returns trigger as $$
begin
  insert into customerproducts_changed select custid, new.prodcode from invoices where id=new.invid;
  return null;
end
$$ language plpgsql;
create trigger customerproducts_line_insert after insert on invoiceitems
  for each row execute function customerproducts_line_insert();

create or replace function customerproducts_line_delete() returns trigger as $$
begin
  insert into customerproducts_changed select custid, old.prodcode from invoices where id=old.invid;
  return null;
end
$$ language plpgsql;
create trigger customerproducts_line_delete after delete on invoiceitems
  for each row execute function customerproducts_line_delete();

create or replace function customerproducts_line_update() returns trigger as $$
begin
  insert into customerproducts_changed select custid, old.prodcode from invoices where id=old.invid;
  insert into customerproducts_changed select custid, new.prodcode from invoices where id=new.invid;
  return null;
end
$$ language plpgsql;
create trigger customerproducts_line_update after update of invid, prodcode, campaign, brochure, qty on invoiceitems
  for each row when (old.invid is distinct from new.invid or old.prodcode is distinct from new.prodcode
                     or old.campaign is distinct from new.campaign or old.brochure is distinct from new.brochure
                     or old.qty is distinct from new.qty)
  execute function customerproducts_line_update();

-- An invoice gives its customer and campaign to all its lines.
create or replace function customerproducts_invoice_insert() returns trigger as $$
begin
  insert into customerproducts_changed select distinct new.custid, prodcode from invoiceitems where invid=new.id;
  return null;
end
$$ language plpgsql;
create trigger customerproducts_invoice_insert after insert on invoices
  for each row execute function customerproducts_invoice_insert();

create or replace function customerproducts_invoice_delete() returns trigger as $$
begin
  insert into customerproducts_changed select distinct old.custid, prodcode from invoiceitems where invid=old.id;
  return null;
end
$$ language plpgsql;
create trigger customerproducts_invoice_delete after delete on invoices
  for each row execute function customerproducts_invoice_delete();

create or replace function customerproducts_invoice_update() returns trigger as $$
begin
  insert into customerproducts_changed select distinct old.custid, prodcode from invoiceitems where invid=old.id;
  insert into customerproducts_changed select distinct new.custid, prodcode from invoiceitems where invid=new.id;
  return null;
end
$$ language plpgsql;
create trigger customerproducts_invoice_update after update of id, custid, campaign on invoices
  for each row when (old.id is distinct from new.id or old.custid is distinct from new.custid
                     or old.campaign is distinct from new.campaign)
  execute function customerproducts_invoice_update();

-- A product describes the lines of its code and campaign, whoever bought them.
create or replace function customerproducts_product_insert() returns trigger as $$
begin
  insert into customerproducts_changed select distinct i.custid, it.prodcode
    from invoiceitems it join invoices i on i.id=it.invid where it.prodcode=new.prodcode and it.campaign=new.campaign;
  return null;
end
$$ language plpgsql;
create trigger customerproducts_product_insert after insert on products
  for each row execute function customerproducts_product_insert();

create or replace function customerproducts_product_delete() returns trigger as $$
begin
  insert into customerproducts_changed select distinct i.custid, it.prodcode
    from invoiceitems it join invoices i on i.id=it.invid where it.prodcode=old.prodcode and it.campaign=old.campaign;
  return null;
end
$$ language plpgsql;
create trigger customerproducts_product_delete after delete on products
  for each row execute function customerproducts_product_delete();

create or replace function customerproducts_product_update() returns trigger as $$
begin
  insert into customerproducts_changed select distinct i.custid, it.prodcode
    from invoiceitems it join invoices i on i.id=it.invid where it.prodcode=old.prodcode and it.campaign=old.campaign;
  insert into customerproducts_changed select distinct i.custid, it.prodcode
    from invoiceitems it join invoices i on i.id=it.invid where it.prodcode=new.prodcode and it.campaign=new.campaign;
  return null;
end
$$ language plpgsql;
create trigger customerproducts_product_update
  after update of prodcode, campaign, brochure, description, shade on products
  for each row when (old.prodcode is distinct from new.prodcode or old.campaign is distinct from new.campaign
                     or old.brochure is distinct from new.brochure or old.description is distinct from new.description
                     or old.shade is distinct from new.shade)
  execute function customerproducts_product_update();

-- A special describes the lines that carry its id as their code.
create or replace function customerproducts_special_insert() returns trigger as $$
begin
  insert into customerproducts_changed select distinct i.custid, it.prodcode
    from invoiceitems it join invoices i on i.id=it.invid where it.prodcode=new.id;
  return null;
end
$$ language plpgsql;
create trigger customerproducts_special_insert after insert on specials
  for each row when (new.id>999999) execute function customerproducts_special_insert();

create or replace function customerproducts_special_delete() returns trigger as $$
begin
  insert into customerproducts_changed select distinct i.custid, it.prodcode
    from invoiceitems it join invoices i on i.id=it.invid where it.prodcode=old.id;
  return null;
end
$$ language plpgsql;
create trigger customerproducts_special_delete after delete on specials
  for each row when (old.id>999999) execute function customerproducts_special_delete();

create or replace function customerproducts_special_update() returns trigger as $$
begin
  insert into customerproducts_changed select distinct i.custid, it.prodcode
    from invoiceitems it join invoices i on i.id=it.invid where it.prodcode=old.id and old.id>999999;
  insert into customerproducts_changed select distinct i.custid, it.prodcode
    from invoiceitems it join invoices i on i.id=it.invid where it.prodcode=new.id and new.id>999999;
  return null;
end
$$ language plpgsql;
create trigger customerproducts_special_update after update of id, description, shade on specials
  for each row when (old.id is distinct from new.id or old.description is distinct from new.description
                     or old.shade is distinct from new.shade)
  execute function customerproducts_special_update();
