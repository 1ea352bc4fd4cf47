-- The mark of a company database of this product: an import refuses a database file
-- without this table.
CREATE TABLE Sys_DBInfo (
  ID COUNTER,
  DBVer INT DEFAULT 1,
  UpdateTime DATETIME,
  Remark TEXT(250)
);
