-- Equipment of the premises (saunas, steam generators, massage chairs ...) and the issue
-- documents that move it out to a project or a department: a header row per document and
-- its detail rows, linked by PID. A detail row refers to the equipment by ObjID and keeps
-- the counted amount (AmountEx) and its difference to the book amount (AmountDiff).

CREATE TABLE EquipMent (
  ID INT PRIMARY KEY,
  GroupID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  BarCode TEXT(50),
  Name TEXT(100),
  XHType TEXT(100),
  Factory TEXT(100),
  GBCode TEXT(50),
  BuildDate DATETIME,
  UseDepartment TEXT(50),
  UseState TEXT(20),
  Address TEXT(100),
  BGMan TEXT(50),
  Amount DOUBLE DEFAULT 1
);
CREATE INDEX ix_EquipMent_BarCode ON EquipMent (BarCode);

CREATE TABLE Equip_IOM (
  ID INT PRIMARY KEY,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  BillDate DATETIME,
  ZCIOType TEXT(20),
  ProjName TEXT(100),
  DepartMent TEXT(50),
  EmpMan TEXT(50),
  BillMan TEXT(50),
  Remark TEXT(250)
);

CREATE TABLE Equip_IOD (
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
CREATE INDEX ix_Equip_IOD_PID ON Equip_IOD (PID);
