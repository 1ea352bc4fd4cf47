-- The header field layout rows of a bill type with the layout values of its bill type, as
-- the bill window and the bill finder read them (by ObjID, ordered by Row, Col).
CREATE VIEW OrderListField AS
SELECT F.*, L.lblWidth, L.ColWidth, L.RowHeight, L.SpaceColWidth, L.SpaceRowHeight
FROM OrderField AS F INNER JOIN OrderList AS L ON F.ObjID = L.ID;
