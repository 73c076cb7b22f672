-- The four views, in SQL that both the file engine and PostgreSQL accept.
-- Money is stored as real numbers, so totals and balances are rounded to the
-- cent here: a paid invoice's balance is exactly 0, not 3e-14.
create view vinvoicesdetailed as
select id, custid, campaign, ordernumber, round(cast(total as numeric),2) as total,
  round(cast(total-paidtotal as numeric),2) as balance
from (select i.id as id, i.custid as custid, i.campaign as campaign, i.ordernumber as ordernumber,
        coalesce((select sum(it.ttlprice) from invoiceitems it where it.invid=i.id),0)
          + coalesce((select case when o.data='' then 0 else cast(o.data as double precision) end
                      from options o where o.opt='ServiceCharge' limit 1),0.5) as total,
        coalesce((select sum(p.credit) from payments p where p.invid=i.id),0) as paidtotal
      from invoices i) totals;

create view vinvoiceitemsdetailed as
select it.id as itid, it.invid as invid, i.custid as custid, i.campaign as invcampaign,
  it.qty as qty, it.prodcode as prodcode,
  coalesce(p.description, s.description) as description, coalesce(p.shade, s.shade) as shade,
  it.ttlprice as ttlprice, it.delivered as delivered
from invoiceitems it
join invoices i on i.id=it.invid
left join products p on p.prodcode=it.prodcode and p.campaign=it.campaign and p.brochure=it.brochure
left join specials s on s.id=it.prodcode and it.prodcode>999999;

create view vcustomerswithinvoice as
select i.id as invid, i.custid as custid, i.campaign as campaign, i.ordernumber as ordernumber,
  c.name as name, coalesce(c.stnum,'')||' '||coalesce(c.stname,'') as address,
  c.phone1 as phone1, c.phone2 as phone2, i.deliverynotes as deliverynotes,
  v.balance as balance,
  case when exists (select 1 from invoiceitems it where it.invid=i.id and it.delivered is null)
    then null
    else coalesce((select max(it.delivered) from invoiceitems it where it.invid=i.id), i.orderdate)
  end as delivered
from invoices i
join customers c on c.id=i.custid
join vinvoicesdetailed v on v.id=i.id;

create view vtallysheet as
select it.campaign as campaign, it.brochure as brochure, it.prodcode as prodcode,
  coalesce(p.description, s.description) as description, coalesce(p.shade, s.shade) as shade,
  it.qty as qty, i.campaign as invcampaign, i.ordernumber as invordernumber
from invoiceitems it
join invoices i on i.id=it.invid
left join products p on p.prodcode=it.prodcode and p.campaign=it.campaign and p.brochure=it.brochure
left join specials s on s.id=it.prodcode and it.prodcode>999999;
