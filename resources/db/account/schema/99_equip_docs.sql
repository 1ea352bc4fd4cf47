-- The equipment documents as their input forms keep them: a header row per document and,
-- where a document lists equipment, its lines (PID = the header's ID, ObjID = the
-- equipment). The register keeps the dates and interval of its inspection plan.

ALTER TABLE EquipMent ADD JYDateL DATETIME;
ALTER TABLE EquipMent ADD JYDateN DATETIME;
ALTER TABLE EquipMent ADD JYPeriod TEXT(20);

-- Repair (one equipment): who repaired it (WXCorpType 0 our own staff, 1 an outside firm),
-- the plan it executes, and the parts used (lines).
ALTER TABLE Equip_WX ADD WXCorpType INT DEFAULT 0;
ALTER TABLE Equip_WX ADD RelID INT DEFAULT 0;
ALTER TABLE Equip_WX ADD WXMan TEXT(50);
ALTER TABLE Equip_WX ADD WXCost DOUBLE DEFAULT 0;
ALTER TABLE Equip_WX ADD BillMan TEXT(50);
ALTER TABLE Equip_WX ADD Remark TEXT(250);
CREATE TABLE Equip_WXD (
  ID INT PRIMARY KEY,
  PID INT DEFAULT 0,
  CLCode TEXT(50),
  CLName TEXT(100),
  XHType TEXT(100),
  Unit TEXT(20),
  Amount DOUBLE DEFAULT 0,
  CostPrice DOUBLE DEFAULT 0,
  Memo TEXT(250)
);
CREATE INDEX ix_Equip_WXD_PID ON Equip_WXD (PID);

-- Plans: a name for the job and a remark.
ALTER TABLE Equip_WXJH ADD Remark TEXT(250);
ALTER TABLE Equip_JYJH ADD Remark TEXT(250);
-- The inspection plans as an inspection's lines take them over (RelID = the plan).
CREATE VIEW v_Equip_JYJH AS SELECT P.ID, P.ID AS RelID, P.ObjID, E.Code, E.Name, E.XHType, P.Name AS JHName,
  P.DateL, P.DateN, P.Period, P.PeriodUnit, P.JHState
  FROM Equip_JYJH P INNER JOIN EquipMent E ON E.ID = P.ObjID;

-- Inspection: the header; its lines (Equip_JYJLD) name the equipment and the plan.
CREATE TABLE Equip_JYJLM (
  ID INT PRIMARY KEY,
  Code TEXT(50),
  JYDate DATETIME,
  JYState TEXT(20),
  JYUnit TEXT(100),
  EmpMan TEXT(50),
  BillMan TEXT(50),
  Remark TEXT(250)
);
ALTER TABLE Equip_JYJLD ADD Code TEXT(50);
ALTER TABLE Equip_JYJLD ADD Name TEXT(100);
ALTER TABLE Equip_JYJLD ADD XHType TEXT(100);
ALTER TABLE Equip_JYJLD ADD JYCost DOUBLE DEFAULT 0;
ALTER TABLE Equip_JYJLD ADD Memo TEXT(250);
-- A line's inspection date is its document's.
DROP VIEW v_Equip_JYJLD;
CREATE VIEW v_Equip_JYJLD AS SELECT D.ID, D.PID, D.ObjID, D.RelID, COALESCE(M.JYDate, D.JYDate) AS JYDate, D.ZSCode,
  D.JYResult, D.Code, D.Name, D.XHType, D.JYCost, D.Memo
  FROM Equip_JYJLD D LEFT JOIN Equip_JYJLM M ON M.ID = D.PID;

-- Use: the header with the period of use; its lines name the equipment.
CREATE TABLE Equip_SYM (
  ID INT PRIMARY KEY,
  Code TEXT(50),
  SYBeginDate DATETIME,
  SYEndDate DATETIME,
  DepartMent TEXT(50),
  EmpMan TEXT(50),
  BillMan TEXT(50),
  Remark TEXT(250)
);
ALTER TABLE Equip_SYD ADD PID INT DEFAULT 0;
ALTER TABLE Equip_SYD ADD Code TEXT(50);
ALTER TABLE Equip_SYD ADD BarCode TEXT(50);
ALTER TABLE Equip_SYD ADD Name TEXT(100);
ALTER TABLE Equip_SYD ADD XHType TEXT(100);
ALTER TABLE Equip_SYD ADD Amount DOUBLE DEFAULT 0;
ALTER TABLE Equip_SYD ADD IOState TEXT(20);
ALTER TABLE Equip_SYD ADD Memo TEXT(250);
DROP VIEW v_Equip_SYD;
CREATE VIEW v_Equip_SYD AS SELECT S.ID, S.PID, S.ObjID, COALESCE(M.SYBeginDate, S.SYBeginDate) AS SYBeginDate,
  COALESCE(M.SYEndDate, S.SYEndDate) AS SYEndDate
  FROM Equip_SYD S LEFT JOIN Equip_SYM M ON M.ID = S.PID;

-- Lend-out and return lines may execute a maintenance plan.
ALTER TABLE Equip_IOD ADD RelID INT DEFAULT 0;
ALTER TABLE Equip_IOD ADD OutDepartMent TEXT(50);

-- Transfer between departments.
ALTER TABLE Equip_DBM ADD BillDate DATETIME;
ALTER TABLE Equip_DBM ADD DBType INT DEFAULT 0;
ALTER TABLE Equip_DBM ADD DBState TEXT(20);
ALTER TABLE Equip_DBM ADD OldDepartMent TEXT(50);
ALTER TABLE Equip_DBM ADD NewDepartMent TEXT(50);
ALTER TABLE Equip_DBM ADD NewBGMan TEXT(50);
ALTER TABLE Equip_DBM ADD GroupID INT DEFAULT 0;
ALTER TABLE Equip_DBM ADD BillMan TEXT(50);
ALTER TABLE Equip_DBM ADD Remark TEXT(250);
CREATE TABLE Equip_DBD (
  ID INT PRIMARY KEY,
  PID INT DEFAULT 0,
  ObjID INT DEFAULT 0,
  Code TEXT(50),
  BarCode TEXT(50),
  Name TEXT(100),
  XHType TEXT(100),
  Amount DOUBLE DEFAULT 0,
  OutDepartMent TEXT(50),
  IOState TEXT(20),
  Memo TEXT(250)
);
CREATE INDEX ix_Equip_DBD_PID ON Equip_DBD (PID);

-- Running record (one equipment): the running hours so far, the record's own included.
ALTER TABLE Equip_YX ADD Code TEXT(50);
ALTER TABLE Equip_YX ADD PeriodUnit TEXT(10);
ALTER TABLE Equip_YX ADD LJYZHours DOUBLE DEFAULT 0;
ALTER TABLE Equip_YX ADD EmpMan TEXT(50);
ALTER TABLE Equip_YX ADD Remark TEXT(250);

-- Scrapping: the header (DelFlag 1 takes the equipment off the register) and its lines.
CREATE TABLE Equip_BFM (
  ID INT PRIMARY KEY,
  Code TEXT(50),
  BillDate DATETIME,
  DelFlag INT DEFAULT 0,
  DelReason TEXT(250),
  EmpMan TEXT(50),
  BillMan TEXT(50),
  Remark TEXT(250)
);
CREATE TABLE Equip_BFD (
  ID INT PRIMARY KEY,
  PID INT DEFAULT 0,
  ObjID INT DEFAULT 0,
  Code TEXT(50),
  BarCode TEXT(50),
  Name TEXT(100),
  XHType TEXT(100),
  Amount DOUBLE DEFAULT 0,
  UseState TEXT(20),
  Memo TEXT(250)
);
CREATE INDEX ix_Equip_BFD_PID ON Equip_BFD (PID);

-- The demand plan of a project: the equipment it needs.
CREATE TABLE Equip_XQM (
  ID INT PRIMARY KEY,
  Code TEXT(50),
  BillDate DATETIME,
  ProjName TEXT(100),
  DepartMent TEXT(50),
  EmpMan TEXT(50),
  BillMan TEXT(50),
  Remark TEXT(250)
);
CREATE TABLE Equip_XQD (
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
CREATE INDEX ix_Equip_XQD_PID ON Equip_XQD (PID);
