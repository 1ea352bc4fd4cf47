-- The database manager: the list of account sets.
CREATE TABLE DBList (
  ID COUNTER,
  DBName TEXT(100),
  ChineseName TEXT(100),
  DBSource TEXT(250),
  CreateTime DATETIME,
  IsDft BOOL DEFAULT 0
);
CREATE UNIQUE INDEX ux_DBList_DBName ON DBList (DBName);
