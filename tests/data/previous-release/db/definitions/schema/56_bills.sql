-- What the bill model reads of a bill type besides its caption, tables and numbering: the
-- grid type of its lines, its module, its direction (1 in, -1 out, 0 none), the grid type
-- of the bills it quotes and its place in the navigator.
ALTER TABLE OrderList ADD ChildGridType INT DEFAULT 0;
ALTER TABLE OrderList ADD SoftID INT DEFAULT 27;
ALTER TABLE OrderList ADD InOutType INT DEFAULT 0;
ALTER TABLE OrderList ADD RelGridType INT DEFAULT 0;
ALTER TABLE OrderList ADD ParentPath TEXT(250);
