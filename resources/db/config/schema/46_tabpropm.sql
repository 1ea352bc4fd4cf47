-- The first-level property tabs of a module window; each tab's TabData selects the
-- second-level pages (TabPropInfo rows whose ObjID equals it).
CREATE TABLE TabPropM (
  ID INT PRIMARY KEY,
  SoftID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  TabCaption TEXT(100),
  TabVisible INT DEFAULT 1,
  TabData INT DEFAULT 0,
  GridType INT DEFAULT 0,
  GridChild INT DEFAULT 0,
  HasToolBar INT DEFAULT 0,
  TableName TEXT(50),
  ChildTableName TEXT(50),
  ViewName TEXT(50),
  GridChildWidth INT DEFAULT 0,
  ControlType INT DEFAULT 0,
  OrderType INT DEFAULT 0
);
CREATE INDEX ix_TabPropM_SoftID ON TabPropM (SoftID, OrderNo);

-- The second-level pages carry the same page description.
ALTER TABLE TabPropInfo ADD TabData INT DEFAULT 0;
ALTER TABLE TabPropInfo ADD GridChild INT DEFAULT 0;
ALTER TABLE TabPropInfo ADD HasToolBar INT DEFAULT 0;
ALTER TABLE TabPropInfo ADD ChildTableName TEXT(50);
ALTER TABLE TabPropInfo ADD ViewName TEXT(50);
ALTER TABLE TabPropInfo ADD GridChildWidth INT DEFAULT 0;
ALTER TABLE TabPropInfo ADD ControlType INT DEFAULT 0;
ALTER TABLE TabPropInfo ADD OrderType INT DEFAULT 0;
