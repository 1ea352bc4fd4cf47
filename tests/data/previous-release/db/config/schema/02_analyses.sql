-- Analyses and reports: the report trees and the report file tree.

CREATE TABLE AnlyList (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100),
  GridType INT DEFAULT 0,
  SqlQuery MEMO,
  AnlyDftRptFile TEXT(250),
  IsTip INT DEFAULT 0,
  MsgID INT DEFAULT 0,
  IsHide INT DEFAULT 0
);
CREATE INDEX ix_AnlyList_ParentID ON AnlyList (ParentID, OrderNo);

CREATE TABLE RptList (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  FileName TEXT(250),
  RptType INT DEFAULT 0
);
