-- The templates offered for the purchase and sales bills: the bill's own (one bill's header
-- over its lines, first, so that the bill window prints it unless told otherwise), and the
-- grouped list of the lines of several bills that the bill finder's batch print fills.
INSERT INTO OrderDftRpt (ID, ObjID, FileName, OrderNo) VALUES (3101, 31, '采购单', 1);
INSERT INTO OrderDftRpt (ID, ObjID, FileName, OrderNo) VALUES (3102, 31, '采购单据套打', 2);
INSERT INTO OrderDftRpt (ID, ObjID, FileName, OrderNo) VALUES (4101, 41, '销售单', 1);
INSERT INTO OrderDftRpt (ID, ObjID, FileName, OrderNo) VALUES (4102, 41, '销售单据套打', 2);
