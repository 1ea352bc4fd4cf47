-- The report categories (报表分类) of the configuration database: a tree of classes, each
-- with the reports filed under it (a report's analysis id in AnlyID, its template file).

CREATE TABLE Rpt_Class (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100),
  RelKey TEXT(250),
  IsHide INT DEFAULT 0
);
CREATE INDEX ix_Rpt_Class_ParentID ON Rpt_Class (ParentID, OrderNo);

CREATE TABLE Rpt_ClassItem (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100),
  AnlyID INT DEFAULT 0,
  FileName TEXT(250),
  Remark TEXT(250)
);
CREATE INDEX ix_Rpt_ClassItem_ObjID ON Rpt_ClassItem (ObjID, OrderNo);
