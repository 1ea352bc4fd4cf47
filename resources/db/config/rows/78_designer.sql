-- The designer lists the document types of one module: each type belongs to the module whose
-- list it edits, else to the product's own module. The layouts that come with the
-- installation are sized to hold their fields.
UPDATE DBTblList SET SoftID = 27;
UPDATE DBTblList SET SoftID = (SELECT MIN(P.SoftID) FROM SoftParm AS P WHERE CAST(P.GridType AS INT) = DBTblList.GridType)
  WHERE EXISTS (SELECT 1 FROM SoftParm AS P WHERE CAST(P.GridType AS INT) = DBTblList.GridType);
UPDATE DBTblList SET Rows = (SELECT MAX(F.Row) FROM DBTblField AS F WHERE F.ObjID = DBTblList.ID),
  Cols = (SELECT MAX(F.Col) FROM DBTblField AS F WHERE F.ObjID = DBTblList.ID)
  WHERE EXISTS (SELECT 1 FROM DBTblField AS F WHERE F.ObjID = DBTblList.ID);
UPDATE OrderList SET Rows = (SELECT MAX(F.Row) FROM OrderField AS F WHERE F.ObjID = OrderList.ID),
  Cols = (SELECT MAX(F.Col) FROM OrderField AS F WHERE F.ObjID = OrderList.ID)
  WHERE EXISTS (SELECT 1 FROM OrderField AS F WHERE F.ObjID = OrderList.ID);
UPDATE DBTblField SET GridType = ObjID;
UPDATE OrderField SET GridType = ObjID, OrderType = ObjID;
