-- Dictionaries behind the drop-down lists, units and currencies.

-- Dictionary definitions: items are Pub_TypeDetail rows, or the rows of tblName.
CREATE TABLE Pub_TypeList (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100),
  tblName TEXT(50),
  DataField TEXT(50),
  GridType INT DEFAULT 0
);
CREATE INDEX ix_Pub_TypeList_Code ON Pub_TypeList (Code);

-- Dictionary items (ObjID = Pub_TypeList.ID).
CREATE TABLE Pub_TypeDetail (
  ID INT PRIMARY KEY,
  ObjID INT NOT NULL,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100),
  Data DOUBLE DEFAULT 0
);
CREATE INDEX ix_Pub_TypeDetail_ObjID ON Pub_TypeDetail (ObjID, OrderNo);

-- Units: one of Name is worth XS of BaseUnit.
CREATE TABLE Sys_UnitTran (
  ID INT PRIMARY KEY,
  OrderNo INT DEFAULT 0,
  BaseUnit TEXT(20),
  Name TEXT(20),
  XS DOUBLE DEFAULT 1
);

-- Currencies: one of Name is worth XS of BaseUnit (the base currency).
CREATE TABLE Sys_MoneyTran (
  ID INT PRIMARY KEY,
  OrderNo INT DEFAULT 0,
  BaseUnit TEXT(20),
  Name TEXT(20),
  XS DOUBLE DEFAULT 1
);
