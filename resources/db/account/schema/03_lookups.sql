-- Master lists that drop-down fields read by ID and Name. Each subsystem that keeps one of
-- them adds its further columns with ALTER TABLE ... ADD in its own source file.

CREATE TABLE JXC_CK (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100),
  SName TEXT(50),
  Remark TEXT(250)
);

CREATE TABLE Pub_Bank (
  ID INT PRIMARY KEY,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100),
  Remark TEXT(250)
);

-- Member discount types.
CREATE TABLE Mem_YHType (
  ID INT PRIMARY KEY,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100),
  Agio DOUBLE DEFAULT 1
);

CREATE TABLE Mem_Grade (
  ID INT PRIMARY KEY,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100)
);

CREATE TABLE Mem_CardType (
  ID INT PRIMARY KEY,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100)
);

CREATE TABLE Member (
  ID INT PRIMARY KEY,
  GroupID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100),
  SName TEXT(50)
);

CREATE TABLE Pub_VenGroup (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100)
);

CREATE TABLE Pub_Vender (
  ID INT PRIMARY KEY,
  GroupID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100),
  SName TEXT(50)
);

CREATE TABLE Pub_CusGroup (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100)
);

CREATE TABLE Pub_Customer (
  ID INT PRIMARY KEY,
  GroupID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100),
  SName TEXT(50)
);

CREATE TABLE RS_EmpGroup (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100)
);

CREATE TABLE RS_Employee (
  ID INT PRIMARY KEY,
  GroupID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100),
  SName TEXT(50)
);

CREATE TABLE HT_Group (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100)
);

-- Contracts.
CREATE TABLE HTB (
  ID INT PRIMARY KEY,
  GroupID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100),
  BeginDate DATETIME
);

-- Places of the front desk and their groups.
CREATE TABLE Hotel_Group (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100)
);

CREATE TABLE Hotel (
  ID INT PRIMARY KEY,
  GroupID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100),
  State INT DEFAULT 0
);

CREATE TABLE GZ_ZTB (
  ID INT PRIMARY KEY,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100)
);

CREATE TABLE SC_CJB (
  ID INT PRIMARY KEY,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100)
);

CREATE TABLE FZ_Color (
  ID INT PRIMARY KEY,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100)
);

CREATE TABLE FZ_Size (
  ID INT PRIMARY KEY,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100)
);

CREATE TABLE FZ_ColorGroup (
  ID INT PRIMARY KEY,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100)
);

CREATE TABLE FZ_SizeGroup (
  ID INT PRIMARY KEY,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100)
);

-- The sizes of a size group (ObjID = FZ_SizeGroup.ID), in their order: the size columns of
-- the bill window's line grid for goods of that group.
CREATE TABLE FZ_SizeGroupDetail (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  SizeID INT DEFAULT 0,
  OrderNo INT DEFAULT 0
);
CREATE INDEX ix_FZ_SizeGroupDetail_ObjID ON FZ_SizeGroupDetail (ObjID);

CREATE TABLE OA_FlowDetail (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100)
);
