-- The technical parameters of a piece of equipment, one row per parameter (its 技术参数
-- page): the same rows are often copied to the other items of one model.
CREATE TABLE Equip_Param (
  ID INT PRIMARY KEY,
  ObjID INT DEFAULT 0,
  OrderNo INT DEFAULT 0,
  Name TEXT(50),
  ParamValue TEXT(100),
  Unit TEXT(20),
  Remark TEXT(250)
);
CREATE INDEX ix_Equip_Param_ObjID ON Equip_Param (ObjID);
