-- Grid layouts, bill types and document tables: the definitions every window is built
-- from. The configuration database, the definitions file and grid-style files share them.

-- One row per grid type.
CREATE TABLE GridList (
  GridType INT PRIMARY KEY,
  SoftID INT DEFAULT 0,
  FixRows INT DEFAULT 1,
  RowHeight INT DEFAULT 0,
  WordWrap INT DEFAULT 0,
  TblName TEXT(50),
  ChineseName TEXT(100),
  OrderNo INT DEFAULT 0
);

-- One row per column of a grid type.
CREATE TABLE GridDisp (
  ID COUNTER,
  GridType INT NOT NULL,
  OrderNo INT DEFAULT 0,
  Key TEXT(50),
  Caption TEXT(100),
  Name TEXT(250),
  Width INT DEFAULT 1000,
  DataType INT DEFAULT 0,
  Alignment INT DEFAULT 1,
  Format TEXT(50),
  IsHidden BOOL DEFAULT 0,
  SqlNo INT DEFAULT 0,
  SQLFlag INT DEFAULT 0,
  EditType TEXT(20),
  DBNotExist BOOL DEFAULT 0,
  FlagC INT DEFAULT 0
);
CREATE INDEX ix_GridDisp_GridType ON GridDisp (GridType, OrderNo);

-- One row per bill type.
CREATE TABLE OrderList (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Code TEXT(50),
  Name TEXT(100),
  Caption TEXT(100),
  OrderType INT DEFAULT 0,
  MsgID INT DEFAULT 0,
  TableName TEXT(50),
  TableDetail TEXT(50),
  TableView TEXT(50),
  GridType INT DEFAULT 0,
  GridTypeC INT DEFAULT 0,
  PreCode TEXT(20),
  Format TEXT(50),
  RptFileName TEXT(250),
  lblWidth INT DEFAULT 1200,
  ColWidth INT DEFAULT 2000,
  RowHeight INT DEFAULT 360,
  SpaceColWidth INT DEFAULT 120,
  SpaceRowHeight INT DEFAULT 60,
  IsHide BOOL DEFAULT 0
);

-- Header fields of a bill type (ObjID = OrderList.ID).
CREATE TABLE OrderField (
  ID INT PRIMARY KEY,
  ObjID INT NOT NULL,
  Code TEXT(50),
  Title TEXT(100),
  Style INT DEFAULT 0,
  Row INT DEFAULT 0,
  Col INT DEFAULT 2,
  RowCount INT DEFAULT 1,
  ColCount INT DEFAULT 1,
  HasButton INT DEFAULT 0,
  DataType INT DEFAULT 0,
  DataFormat INT DEFAULT 0,
  IsLocked INT DEFAULT 0,
  NotNull INT DEFAULT 0,
  OrderNo INT DEFAULT 0
);
CREATE INDEX ix_OrderField_ObjID ON OrderField (ObjID);

-- One row per document table.
CREATE TABLE DBTblList (
  ID INT PRIMARY KEY,
  ParentID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  TableName TEXT(50),
  Caption TEXT(100),
  GridType INT DEFAULT 0,
  TableView TEXT(50),
  TableSub TEXT(50),
  TableSubView TEXT(50),
  DateCode TEXT(50),
  DateField TEXT(50),
  TableRel TEXT(250),
  GridTypeC INT DEFAULT 0,
  PropType TEXT(250),
  MsgID INT DEFAULT 0,
  PreCode TEXT(20),
  Format TEXT(50),
  AutoCode INT DEFAULT 0,
  GBCode TEXT(50),
  BillCode TEXT(50),
  BarCode TEXT(50),
  NeedAuth INT DEFAULT 0,
  ParentPath TEXT(250),
  RptFileName TEXT(250),
  lblWidth INT DEFAULT 1200,
  ColWidth INT DEFAULT 2000,
  RowHeight INT DEFAULT 360,
  SpaceColWidth INT DEFAULT 120,
  SpaceRowHeight INT DEFAULT 60
);

-- Input-form fields of a document table (ObjID = DBTblList.ID).
CREATE TABLE DBTblField (
  ID INT PRIMARY KEY,
  ObjID INT NOT NULL,
  Code TEXT(50),
  Title TEXT(100),
  Style INT DEFAULT 0,
  Row INT DEFAULT 0,
  Col INT DEFAULT 2,
  RowCount INT DEFAULT 1,
  ColCount INT DEFAULT 1,
  HasButton INT DEFAULT 0,
  DataType INT DEFAULT 0,
  DataFormat INT DEFAULT 0,
  IsLocked INT DEFAULT 0,
  NotNull INT DEFAULT 0,
  OrderNo INT DEFAULT 0
);
CREATE INDEX ix_DBTblField_ObjID ON DBTblField (ObjID);
