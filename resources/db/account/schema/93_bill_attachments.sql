-- Files attached to bills, one table per bill header table (its name followed by "FJ"), one
-- row per file with the bill's ID in ObjID; the rows are those of the record attachments.
CREATE TABLE JXC_OrderFJ (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  FileName TEXT(100),
  FilePath TEXT(250),
  FileExt TEXT(20),
  FileLength INT DEFAULT 0,
  Cont TEXT(250),
  NoteF TEXT(250),
  EmpMan TEXT(50),
  Remark TEXT(250),
  RelPath TEXT(250),
  ContB BLOB
);
CREATE INDEX ix_JXC_OrderFJ_ObjID ON JXC_OrderFJ (ObjID);
CREATE TABLE JXC_IOCKFJ (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  FileName TEXT(100),
  FilePath TEXT(250),
  FileExt TEXT(20),
  FileLength INT DEFAULT 0,
  Cont TEXT(250),
  NoteF TEXT(250),
  EmpMan TEXT(50),
  Remark TEXT(250),
  RelPath TEXT(250),
  ContB BLOB
);
CREATE INDEX ix_JXC_IOCKFJ_ObjID ON JXC_IOCKFJ (ObjID);
CREATE TABLE JXC_SFBFJ (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  FileName TEXT(100),
  FilePath TEXT(250),
  FileExt TEXT(20),
  FileLength INT DEFAULT 0,
  Cont TEXT(250),
  NoteF TEXT(250),
  EmpMan TEXT(50),
  Remark TEXT(250),
  RelPath TEXT(250),
  ContB BLOB
);
CREATE INDEX ix_JXC_SFBFJ_ObjID ON JXC_SFBFJ (ObjID);
