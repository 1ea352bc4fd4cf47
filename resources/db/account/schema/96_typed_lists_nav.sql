-- The navigator's typed lists of the account set: the kinds of service items (项目类型) and
-- the charge items (收费项目), each grouped; and the wage columns a wage table carries, as
-- the shipped wage layout names them (one row per employee and month).

CREATE TABLE XM_TypeGroup (
  ID INT PRIMARY KEY,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100)
);

CREATE TABLE XM_Type (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100),
  Remark TEXT(250)
);
CREATE INDEX ix_XM_Type_ObjID ON XM_Type (ObjID, OrderNo);

CREATE TABLE SF_ItemGroup (
  ID INT PRIMARY KEY,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100)
);

CREATE TABLE SF_Item (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100),
  Unit TEXT(20),
  Price DOUBLE DEFAULT 0,
  Remark TEXT(250)
);
CREATE INDEX ix_SF_Item_ObjID ON SF_Item (ObjID, OrderNo);

ALTER TABLE GZ_GZDetail ADD EmpCode TEXT(50);
ALTER TABLE GZ_GZDetail ADD EmpMan TEXT(50);
ALTER TABLE GZ_GZDetail ADD Department TEXT(100);
ALTER TABLE GZ_GZDetail ADD HeadShip TEXT(100);
ALTER TABLE GZ_GZDetail ADD JBGZ DOUBLE DEFAULT 0;
ALTER TABLE GZ_GZDetail ADD GWGZ DOUBLE DEFAULT 0;
ALTER TABLE GZ_GZDetail ADD JJ DOUBLE DEFAULT 0;
ALTER TABLE GZ_GZDetail ADD BT DOUBLE DEFAULT 0;
ALTER TABLE GZ_GZDetail ADD KQKK DOUBLE DEFAULT 0;
ALTER TABLE GZ_GZDetail ADD YFGZ DOUBLE DEFAULT 0;
ALTER TABLE GZ_GZDetail ADD GRSDS DOUBLE DEFAULT 0;
ALTER TABLE GZ_GZDetail ADD SFGZ DOUBLE DEFAULT 0;
ALTER TABLE GZ_GZDetail ADD GZBankNumber TEXT(50);
ALTER TABLE GZ_GZDetail ADD Signer TEXT(50);

-- Stock-takes of the equipment (资产盘点): a header per stock-take, filed in groups, and one
-- row per piece of equipment counted (linked by PID; ObjID the equipment, Amount its book
-- amount, AmountEx the amount counted, AmountDiff the difference).
CREATE TABLE Equip_PDGroup (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100),
  RelKey TEXT(250),
  IsHide INT DEFAULT 0
);

CREATE TABLE Equip_PDM (
  ID INT PRIMARY KEY,
  GroupID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100),
  BillDate DATETIME,
  DepartMent TEXT(50),
  EmpMan TEXT(50),
  BillMan TEXT(50),
  Remark TEXT(250),
  GroupName TEXT(100),
  MarkF INT DEFAULT 0
);

CREATE TABLE Equip_PDD (
  ID INT PRIMARY KEY,
  PID INT DEFAULT 0,
  ObjID INT DEFAULT 0,
  Code TEXT(50),
  BarCode TEXT(50),
  Name TEXT(100),
  XHType TEXT(100),
  Amount DOUBLE DEFAULT 0,
  AmountEx DOUBLE DEFAULT 0,
  AmountDiff DOUBLE DEFAULT 0,
  IOState TEXT(20),
  Memo TEXT(250)
);
CREATE INDEX ix_Equip_PDD_PID ON Equip_PDD (PID);

-- A member's employer (工作单位), compared by the member list's 公司相同.
ALTER TABLE Member ADD CorpName TEXT(100);
