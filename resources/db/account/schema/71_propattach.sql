-- Files attached to the records of the module windows (their attachment pages): one table
-- per kind of record, each row owned by its record through ObjID.
CREATE TABLE Mem_Img (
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
CREATE INDEX ix_Mem_Img_ObjID ON Mem_Img (ObjID);

CREATE TABLE CRM_CusImg (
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
CREATE INDEX ix_CRM_CusImg_ObjID ON CRM_CusImg (ObjID);

CREATE TABLE CRM_VenImg (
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
CREATE INDEX ix_CRM_VenImg_ObjID ON CRM_VenImg (ObjID);

CREATE TABLE RS_EmpImg (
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
CREATE INDEX ix_RS_EmpImg_ObjID ON RS_EmpImg (ObjID);

CREATE TABLE YL_JSImg (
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
CREATE INDEX ix_YL_JSImg_ObjID ON YL_JSImg (ObjID);

CREATE TABLE Equip_Img (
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
CREATE INDEX ix_Equip_Img_ObjID ON Equip_Img (ObjID);

CREATE TABLE HT_Img (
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
CREATE INDEX ix_HT_Img_ObjID ON HT_Img (ObjID);

-- Contact and follow-up records of customers, suppliers and members (their contact pages).
CREATE TABLE CRM_RelInfo (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  RelID INT DEFAULT 0,
  PropType INT DEFAULT 0,
  CustomerID INT DEFAULT 0,
  Name TEXT(50),
  PersonType TEXT(50),
  ProjectName TEXT(100),
  RelContent TEXT(250),
  RelBeginTime DATETIME,
  RelTime TEXT(50),
  RelAddress TEXT(100),
  RelMode TEXT(50),
  RelType TEXT(50),
  RelName TEXT(50),
  RelResult TEXT(250),
  RelCourse TEXT(250),
  NextRelDate DATETIME,
  NextRelContent TEXT(250),
  BookinDate DATETIME,
  Remark TEXT(250),
  Title TEXT(100),
  Cont TEXT(250),
  Result TEXT(250),
  EmpMan TEXT(50),
  RelDate DATETIME,
  RelMan TEXT(50)
);
CREATE INDEX ix_CRM_RelInfo_ObjID ON CRM_RelInfo (ObjID);

-- Scrapped equipment: one row per scrapped item, with the item's ID and its columns.
CREATE TABLE Equip_BF (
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

-- The one picture of a member, staff member or technician, shown beside the attachments.
CREATE TABLE Mem_Photo (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  FileName TEXT(100),
  FilePath TEXT(250),
  FileExt TEXT(20),
  FileLength INT DEFAULT 0,
  ContB BLOB
);
CREATE INDEX ix_Mem_Photo_ObjID ON Mem_Photo (ObjID);

CREATE TABLE RS_EmpPhoto (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  FileName TEXT(100),
  FilePath TEXT(250),
  FileExt TEXT(20),
  FileLength INT DEFAULT 0,
  ContB BLOB
);
CREATE INDEX ix_RS_EmpPhoto_ObjID ON RS_EmpPhoto (ObjID);

CREATE TABLE YL_JSPhoto (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  FileName TEXT(100),
  FilePath TEXT(250),
  FileExt TEXT(20),
  FileLength INT DEFAULT 0,
  ContB BLOB
);
CREATE INDEX ix_YL_JSPhoto_ObjID ON YL_JSPhoto (ObjID);
