-- Schema 5 to 6: special items carry their price, customers their e-mail
-- address and delivery notes (file engine).
alter table specialitems add column price real;
alter table customers add column email text;
alter table customers add column delnotes text;
update options set data='6' where opt='schemav';
