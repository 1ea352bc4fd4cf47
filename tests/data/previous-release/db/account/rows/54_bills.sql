-- The lists of the bill headers (receipt, payment, refund and settlement types, directions,
-- change types) and the bill options of a new account set.

INSERT INTO Pub_SFType (ID, OrderNo, Code, Name) VALUES (0, 0, '0', '一般款项');
INSERT INTO Pub_SFType (ID, OrderNo, Code, Name) VALUES (1, 1, '1', '预收预付款');
INSERT INTO Pub_SFType (ID, OrderNo, Code, Name) VALUES (2, 2, '2', '退款');

INSERT INTO Pub_InOutType (ID, OrderNo, Code, Name) VALUES (1, 1, '1', '入库');
INSERT INTO Pub_InOutType (ID, OrderNo, Code, Name) VALUES (-1, 2, '-1', '出库');

INSERT INTO Pub_TypeList (ID, ParentID, OrderNo, Code, Name, tblName, GridType) VALUES (41, 0, 41, 'sktype', '收款类型', 'Pub_SFType', 12);
INSERT INTO Pub_TypeList (ID, ParentID, OrderNo, Code, Name, tblName, GridType) VALUES (42, 0, 42, 'fktype', '付款类型', 'Pub_SFType', 12);
INSERT INTO Pub_TypeList (ID, ParentID, OrderNo, Code, Name, tblName, GridType) VALUES (43, 0, 43, 'tktype', '退款类型', 'Pub_SFType', 12);
INSERT INTO Pub_TypeList (ID, ParentID, OrderNo, Code, Name, tblName, GridType) VALUES (44, 0, 44, 'inouttype', '出入库方向', 'Pub_InOutType', 12);
INSERT INTO Pub_TypeList (ID, ParentID, OrderNo, Code, Name, GridType) VALUES (45, 0, 45, 'jstype', '结算类型', 12);

INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (401, 45, 1, '现金');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (402, 45, 2, '转账');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (403, 45, 3, '支票');
-- The change-type list itself (ChangeType) comes with the goods rows; a bill's change can also
-- be a plain increase or decrease.
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (411, 12, 5, '增加');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (412, 12, 6, '减少');

INSERT INTO Pub_ParmSet (ID, ParentID, Code, Value) VALUES (23, 1, 'DelState', '0');
INSERT INTO Pub_ParmSet (ID, ParentID, Code, Value) VALUES (24, 1, 'OnlySeeMe', '0');
