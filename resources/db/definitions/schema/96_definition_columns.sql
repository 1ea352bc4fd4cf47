-- A document type opened as a list window names its group table, the column of its records
-- that holds the group and the layout of the group list; and carries a name of its own. A
-- bill type names its business kind and the table of its property rows.
ALTER TABLE DBTblList ADD TableGroup TEXT(50);
ALTER TABLE DBTblList ADD TGField TEXT(50);
ALTER TABLE DBTblList ADD GridTypeG INT DEFAULT 0;
ALTER TABLE DBTblList ADD Name TEXT(100);
ALTER TABLE OrderList ADD BusinessType INT DEFAULT 0;
ALTER TABLE OrderList ADD TableProp TEXT(50);
