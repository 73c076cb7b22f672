insert into options (opt,data) values ('schemav','7');
