-- Goods, goods groups and prices: in every account set, the goods template and the goods
-- library files.

CREATE TABLE Pub_CJGroup (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100),
  SName TEXT(50)
);

CREATE TABLE Pub_CJB (
  ID INT PRIMARY KEY,
  GroupID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100),
  SName TEXT(50),
  Spec TEXT(100),
  Unit TEXT(20),
  MtlType INT DEFAULT 0,
  BarCode TEXT(50),
  SalePrice DOUBLE DEFAULT 0,
  CostPrice DOUBLE DEFAULT 0,
  UseFlag INT DEFAULT 0,
  Remark TEXT(250)
);
CREATE UNIQUE INDEX ux_Pub_CJB_Code ON Pub_CJB (Code);
CREATE INDEX ix_Pub_CJB_GroupID ON Pub_CJB (GroupID);

CREATE TABLE Pub_CJPrice (
  ID INT PRIMARY KEY,
  MtlID INT DEFAULT 0,
  PriceType INT DEFAULT 0,
  Price DOUBLE DEFAULT 0
);
