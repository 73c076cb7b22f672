-- The products of every customer as the customer window lists them: per
-- customer, code, description and shade the newest campaign of its invoices
-- and the quantity of its lines. A line is described by its product (its own
-- brochure; "bb" lines by any brochure of the campaign) or by the special its
-- code stands for. Lines without a code name no product and are left out.
-- The columns take their values as the grouping gives them, so they carry no
-- types.
create table customerproducts (custid, code, campaign, qty, description, shade);
create index customerproducts_code on customerproducts (custid, code);

-- The triggers below name the (customer, code) pairs a change touches by
-- inserting them here; this one counts the pair's rows again and leaves the
-- table empty.
create table customerproducts_changed (custid, code);

create trigger customerproducts_count after insert on customerproducts_changed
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
end;

create trigger customerproducts_line_insert after insert on invoiceitems
begin
  insert into customerproducts_changed select custid, new.prodcode from invoices where id=new.invid;
end;

create trigger customerproducts_line_delete after delete on invoiceitems
begin
  insert into customerproducts_changed select custid, old.prodcode from invoices where id=old.invid;
end;

create trigger customerproducts_line_update after update of invid, prodcode, campaign, brochure, qty on invoiceitems
when old.invid is not new.invid or old.prodcode is not new.prodcode or old.campaign is not new.campaign
     or old.brochure is not new.brochure or old.qty is not new.qty
begin
  insert into customerproducts_changed select custid, old.prodcode from invoices where id=old.invid;
  insert into customerproducts_changed select custid, new.prodcode from invoices where id=new.invid;
end;

-- An invoice gives its customer and campaign to all its lines.
create trigger customerproducts_invoice_insert after insert on invoices
begin
  insert into customerproducts_changed select distinct new.custid, prodcode from invoiceitems where invid=new.id;
end;

create trigger customerproducts_invoice_delete after delete on invoices
begin
  insert into customerproducts_changed select distinct old.custid, prodcode from invoiceitems where invid=old.id;
end;

create trigger customerproducts_invoice_update after update of id, custid, campaign on invoices
when old.id is not new.id or old.custid is not new.custid or old.campaign is not new.campaign
begin
  insert into customerproducts_changed select distinct old.custid, prodcode from invoiceitems where invid=old.id;
  insert into customerproducts_changed select distinct new.custid, prodcode from invoiceitems where invid=new.id;
end;

-- A product describes the lines of its code and campaign, whoever bought them.
create trigger customerproducts_product_insert after insert on products
begin
  insert into customerproducts_changed select distinct i.custid, it.prodcode
    from invoiceitems it join invoices i on i.id=it.invid where it.prodcode=new.prodcode and it.campaign=new.campaign;
end;

create trigger customerproducts_product_delete after delete on products
begin
  insert into customerproducts_changed select distinct i.custid, it.prodcode
    from invoiceitems it join invoices i on i.id=it.invid where it.prodcode=old.prodcode and it.campaign=old.campaign;
end;

create trigger customerproducts_product_update
after update of prodcode, campaign, brochure, description, shade on products
when old.prodcode is not new.prodcode or old.campaign is not new.campaign or old.brochure is not new.brochure
     or old.description is not new.description or old.shade is not new.shade
begin
  insert into customerproducts_changed select distinct i.custid, it.prodcode
    from invoiceitems it join invoices i on i.id=it.invid where it.prodcode=old.prodcode and it.campaign=old.campaign;
  insert into customerproducts_changed select distinct i.custid, it.prodcode
    from invoiceitems it join invoices i on i.id=it.invid where it.prodcode=new.prodcode and it.campaign=new.campaign;
end;

-- A special describes the lines that carry its id as their code.
create trigger customerproducts_special_insert after insert on specials
when new.id>999999
begin
  insert into customerproducts_changed select distinct i.custid, it.prodcode
    from invoiceitems it join invoices i on i.id=it.invid where it.prodcode=new.id;
end;

create trigger customerproducts_special_delete after delete on specials
when old.id>999999
begin
  insert into customerproducts_changed select distinct i.custid, it.prodcode
    from invoiceitems it join invoices i on i.id=it.invid where it.prodcode=old.id;
end;

create trigger customerproducts_special_update after update of id, description, shade on specials
when old.id is not new.id or old.description is not new.description or old.shade is not new.shade
begin
  insert into customerproducts_changed select distinct i.custid, it.prodcode
    from invoiceitems it join invoices i on i.id=it.invid where it.prodcode=old.id and old.id>999999;
  insert into customerproducts_changed select distinct i.custid, it.prodcode
    from invoiceitems it join invoices i on i.id=it.invid where it.prodcode=new.id and new.id>999999;
end;
