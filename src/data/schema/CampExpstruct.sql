-- The campaign exchange file, attached as "expfile".
create table expfile.campaignexport (
  id integer,
  ordernumber integer,
  orderby text,
  delivery text);
