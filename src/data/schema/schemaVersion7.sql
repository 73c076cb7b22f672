update options set data='7' where opt='schemav';
