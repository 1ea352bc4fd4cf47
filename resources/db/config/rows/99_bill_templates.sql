-- The templates offered for the stock bills: the bill's own (one bill's header over its
-- lines, first, so that the bill window prints it unless told otherwise), and the grouped
-- list of the lines of several bills that the bill finder's batch print fills.
INSERT INTO OrderDftRpt (ID, ObjID, FileName, OrderNo) VALUES (3101, 31, '采购单', 1);
INSERT INTO OrderDftRpt (ID, ObjID, FileName, OrderNo) VALUES (3102, 31, '采购单据套打', 2);
INSERT INTO OrderDftRpt (ID, ObjID, FileName, OrderNo) VALUES (3301, 33, '采购退货单', 1);
INSERT INTO OrderDftRpt (ID, ObjID, FileName, OrderNo) VALUES (3302, 33, '采购退货单据套打', 2);
INSERT INTO OrderDftRpt (ID, ObjID, FileName, OrderNo) VALUES (4101, 41, '销售单', 1);
INSERT INTO OrderDftRpt (ID, ObjID, FileName, OrderNo) VALUES (4102, 41, '销售单据套打', 2);
INSERT INTO OrderDftRpt (ID, ObjID, FileName, OrderNo) VALUES (4201, 42, '销售退货单', 1);
INSERT INTO OrderDftRpt (ID, ObjID, FileName, OrderNo) VALUES (4202, 42, '销售退货单据套打', 2);
INSERT INTO OrderDftRpt (ID, ObjID, FileName, OrderNo) VALUES (4601, 46, '会员消费单', 1);
INSERT INTO OrderDftRpt (ID, ObjID, FileName, OrderNo) VALUES (4602, 46, '会员消费单据套打', 2);
INSERT INTO OrderDftRpt (ID, ObjID, FileName, OrderNo) VALUES (5101, 51, '领料单', 1);
INSERT INTO OrderDftRpt (ID, ObjID, FileName, OrderNo) VALUES (5102, 51, '领料单据套打', 2);
INSERT INTO OrderDftRpt (ID, ObjID, FileName, OrderNo) VALUES (5201, 52, '盘点单', 1);
INSERT INTO OrderDftRpt (ID, ObjID, FileName, OrderNo) VALUES (5701, 57, '调拨单', 1);
INSERT INTO OrderDftRpt (ID, ObjID, FileName, OrderNo) VALUES (5702, 57, '调拨单据套打', 2);
