-- The brand's default commission rates: the standard catalogue's four bands
-- and the flat rates of the Well Being and Clearance catalogues.
insert into commissions (brochure,low,high,rate) values ('KC',0,74.99,0);
insert into commissions (brochure,low,high,rate) values ('KC',75,179.99,15);
insert into commissions (brochure,low,high,rate) values ('KC',180,679.99,25);
insert into commissions (brochure,low,high,rate) values ('KC',680,999999,35);
insert into commissions (brochure,low,high,rate) values ('WB',0,0,15);
insert into commissions (brochure,low,high,rate) values ('CL',0,0,20);
