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
