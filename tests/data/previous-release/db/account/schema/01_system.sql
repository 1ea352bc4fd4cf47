-- System tables of an account set: operators and rights, the operation log, company
-- information, business options and code counters.

-- Operators (ParentID = their group) and groups (ParentID 0).
CREATE TABLE Sys_Users (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Name TEXT(50),
  UserName TEXT(50),
  Pwd TEXT(250),
  Grade INT DEFAULT 0,
  IsGroup INT DEFAULT 0,
  Remark TEXT(250)
);
-- One row per name, letter case ignored: two workstations cannot add the same operator.
CREATE UNIQUE INDEX ux_Sys_Users_Name ON Sys_Users (Name);

-- The function tree; Code is the right id ("0" or empty for a folder).
CREATE TABLE Sys_Roles (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(20),
  Name TEXT(100),
  PermString TEXT(50)
);
CREATE INDEX ix_Sys_Roles_ParentID ON Sys_Roles (ParentID, OrderNo);

-- The rights of one operator or group for one right.
CREATE TABLE Sys_Permission (
  ID COUNTER,
  UserID INT NOT NULL,
  RoleID INT NOT NULL,
  PermString MEMO
);
CREATE UNIQUE INDEX ux_Sys_Permission_User ON Sys_Permission (UserID, RoleID);

-- Secret fields.
CREATE TABLE CRM_Perm (
  ID COUNTER,
  UserID INT DEFAULT 0,
  FieldList MEMO
);

-- The operation log; the table numbers its rows and stamps their time.
CREATE TABLE Sys_Log (
  ID COUNTER,
  BillCode TEXT(50),
  Action TEXT(50),
  Operation TEXT(100),
  LoginUserName TEXT(50),
  ComputerName TEXT(100),
  ComputerIP TEXT(50),
  ComputerUser TEXT(100),
  TJYear INT,
  TJMonth INT,
  FlagL INT,
  FlagO INT,
  OccurTime DATETIME DEFAULT NOW,
  Resultion TEXT(10)
);
CREATE INDEX ix_Sys_Log_BillCode ON Sys_Log (BillCode);
CREATE INDEX ix_Sys_Log_OccurTime ON Sys_Log (OccurTime);

-- Company information, one row per item.
CREATE TABLE Sys_Info (
  ID INT PRIMARY KEY,
  Code TEXT(50),
  Name TEXT(100),
  IsOrg BOOL DEFAULT 0,
  Cont MEMO
);
CREATE UNIQUE INDEX ux_Sys_Info_Code ON Sys_Info (Code);

-- Business options, one row per code. Rows added without an ID are numbered after the
-- last one, so that reading in ID order keeps the order they were written in.
CREATE TABLE Pub_ParmSet (
  ID COUNTER,
  ParentID INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(50),
  OrderNo INT DEFAULT 0,
  Value TEXT(250) DEFAULT '0',
  IsSys INT
);

-- Bill code counters per bill type.
CREATE TABLE TP_OrderCode (
  ID COUNTER,
  OrderType INT DEFAULT 0,
  OrderNumber INT DEFAULT 0
);

-- Tile colours of the front-desk board per place state (ID -1 to 20) and colour object.
CREATE TABLE Sys_Color (
  ID INT NOT NULL,
  ObjID INT NOT NULL,
  OrderNo INT DEFAULT 0,
  Name1 TEXT(50),
  Name TEXT(50),
  RowOutlineLevel INT DEFAULT 0,
  ForeColor INT DEFAULT 0,
  BackColor INT DEFAULT 16777215,
  PRIMARY KEY (ObjID, ID)
);
