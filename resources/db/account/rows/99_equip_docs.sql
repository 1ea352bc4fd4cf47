-- The drop-down words of the equipment documents: a repair's kind and state, an
-- inspection's state and a transfer's state. Only "在修", "在检" and "已完成" mean something
-- to the program; the others are the users' own.
INSERT INTO Pub_TypeList (ID, ParentID, OrderNo, Code, Name, GridType) VALUES (5601, 0, 5601, 'WXType', '维修类别', 12);
INSERT INTO Pub_TypeList (ID, ParentID, OrderNo, Code, Name, GridType) VALUES (5602, 0, 5602, 'WXState', '维修状态', 12);
INSERT INTO Pub_TypeList (ID, ParentID, OrderNo, Code, Name, GridType) VALUES (5603, 0, 5603, 'JYState', '检验状态', 12);
INSERT INTO Pub_TypeList (ID, ParentID, OrderNo, Code, Name, GridType) VALUES (5604, 0, 5604, 'DBState', '调拨状态', 12);
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (56001, 5601, 1, '维修');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (56002, 5601, 2, '保养');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (56003, 5602, 1, '在修');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (56004, 5602, 2, '已修好');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (56005, 5603, 1, '在检');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (56006, 5603, 2, '合格');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (56007, 5603, 3, '不合格');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (56008, 5604, 1, '申请中');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (56009, 5604, 2, '已完成');

-- The shipped administrator and operator group may open the equipment branch's analyses
-- (the plans due and the month figures).
UPDATE Sys_Permission SET PermString = PermString || '38|6032|6036|6065|' WHERE RoleID = 100027 AND UserID IN (1, 2);
