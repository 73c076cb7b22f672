-- Schema 5 to 6 (PostgreSQL): as for the file engine, with the special
-- items' price a double precision number like every amount (a plain "real" is
-- a four-byte number there and would not hold cents exactly).
alter table specialitems add column price double precision;
alter table customers add column email text;
alter table customers add column delnotes text;
update options set data='6' where opt='schemav';
