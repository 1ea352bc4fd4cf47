-- The configuration database's own tables: versions, the definitions-import flag, the
-- product profiles and window placement.

-- One row per schema version; the largest DBSysVer counts.
CREATE TABLE DBInfo (
  ID INT PRIMARY KEY,
  DBVer INT DEFAULT 0,
  DBSysVer INT DEFAULT 0,
  UpdateTime DATETIME,
  Remark TEXT(250)
);

-- System data versions in ValueF; the largest counts.
CREATE TABLE SysVer (
  ID INT PRIMARY KEY,
  ValueF INT DEFAULT 0,
  Remark TEXT(250)
);

-- ValueF of the first row is 1 once the product's definitions have been imported.
CREATE TABLE SysInfo (
  ID INT PRIMARY KEY,
  Code TEXT(50),
  Name TEXT(100),
  ValueF INT DEFAULT 0
);

-- One row per module id: the product profile and the module windows' settings.
CREATE TABLE SoftParm (
  ID INT PRIMARY KEY,
  SoftID INT NOT NULL,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Caption TEXT(100),
  GridType TEXT(50),
  GridTypeG TEXT(50),
  TableGroup TEXT(50),
  TableName TEXT(50),
  ViewName TEXT(50),
  TableList TEXT(250),
  StrIndex MEMO,
  RoleStrIndex MEMO,
  StrGridListIndex MEMO,
  RptStrIndex MEMO,
  StrNavIndex MEMO,
  TabPropM TEXT(250),
  DftDBMtlFile TEXT(100),
  TableColor TEXT(50),
  DftCfgFile TEXT(100),
  ColorObjID TEXT(20),
  State INT DEFAULT 0
);
CREATE UNIQUE INDEX ux_SoftParm_SoftID ON SoftParm (SoftID);

-- Window placement, in twips.
CREATE TABLE RegPostion (
  ID COUNTER,
  Name TEXT(100),
  State INT DEFAULT 0,
  Left INT DEFAULT 0,
  Top INT DEFAULT 0,
  Width INT DEFAULT 0,
  Height INT DEFAULT 0
);
CREATE INDEX ix_RegPostion_Name ON RegPostion (Name);

-- Typed master lists of the dictionary editor and the list windows.
CREATE TABLE TypeList (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100),
  Caption TEXT(100),
  TableName TEXT(50),
  TableGroup TEXT(50),
  ViewName TEXT(50),
  GridType INT DEFAULT 0,
  GridTypeG INT DEFAULT 0,
  GridTypeCmb INT DEFAULT 0,
  TGField TEXT(50),
  MsgID INT DEFAULT 0
);

-- Relations between a document table and the tables that refer to it.
CREATE TABLE SysTblRel (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  TableName TEXT(50),
  FieldName TEXT(50),
  RelTable TEXT(50),
  RelField TEXT(50),
  Remark TEXT(250)
);

-- Default report files of document tables and bill types.
CREATE TABLE DBTblDftRpt (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  ObjType INT DEFAULT 0,
  FileName TEXT(250),
  OrderNo INT DEFAULT 0
);

-- Property tab pages of the document window.
CREATE TABLE TabPropInfo (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Caption TEXT(100),
  TableName TEXT(50),
  GridType INT DEFAULT 0,
  SqlQuery MEMO,
  MsgID INT DEFAULT 0
);

-- Stored icon positions of the navigator's desktop pages.
CREATE TABLE ListViewPos (
  ID COUNTER,
  Name TEXT(100),
  Key TEXT(50),
  Left INT DEFAULT 0,
  Top INT DEFAULT 0
);
