-- What the report window keeps of an analysis: its condition layout and date column, its
-- report template, attachment table, chart, subtotal rows and reminder horizon; the list
-- of the navigator's own analyses; and the templates offered for an analysis.
ALTER TABLE AnlyList ADD SqlConType INT DEFAULT -1;
ALTER TABLE AnlyList ADD DateCode TEXT(50);
ALTER TABLE AnlyList ADD RptFileName TEXT(250);
ALTER TABLE AnlyList ADD TblName TEXT(50);
ALTER TABLE AnlyList ADD ChartType TEXT(10);
ALTER TABLE AnlyList ADD ShowXJ INT DEFAULT 0;
ALTER TABLE AnlyList ADD TipDays INT DEFAULT 30;

CREATE TABLE AnlyListEx (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100),
  GridType INT DEFAULT 0,
  SqlQuery MEMO,
  IsTip INT DEFAULT 0,
  MsgID INT DEFAULT 0,
  IsHide INT DEFAULT 0,
  BuildType INT DEFAULT 0,
  ShowZJ INT DEFAULT 1,
  SqlConType INT DEFAULT -1,
  DateCode TEXT(50),
  RptFileName TEXT(250),
  TblName TEXT(50),
  ChartType TEXT(10),
  ShowXJ INT DEFAULT 0,
  TipDays INT DEFAULT 30
);

CREATE TABLE AnlyDftRptFile (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  FileName TEXT(250),
  OrderNo INT DEFAULT 0
);
