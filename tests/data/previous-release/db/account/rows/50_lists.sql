-- The dictionaries behind the drop-down lists of a new account set, its units of measure
-- and a code counter row per bill type.

-- Dictionary definitions (items in Pub_TypeDetail, ObjID = the definition's ID).
INSERT INTO Pub_TypeList (ID, ParentID, OrderNo, Code, Name, GridType) VALUES (1, 0, 1, 'Department', '部门', 12);
INSERT INTO Pub_TypeList (ID, ParentID, OrderNo, Code, Name, GridType) VALUES (2, 0, 2, 'HeadShip', '职务', 12);
INSERT INTO Pub_TypeList (ID, ParentID, OrderNo, Code, Name, GridType) VALUES (3, 0, 3, 'Tech', '技术等级', 12);
INSERT INTO Pub_TypeList (ID, ParentID, OrderNo, Code, Name, GridType) VALUES (4, 0, 4, 'Visage', '政治面貌', 12);
INSERT INTO Pub_TypeList (ID, ParentID, OrderNo, Code, Name, GridType) VALUES (5, 0, 5, 'SFKMode', '收付款方式', 12);
INSERT INTO Pub_TypeList (ID, ParentID, OrderNo, Code, Name, GridType) VALUES (6, 0, 6, 'certtype', '证件类型', 12);
INSERT INTO Pub_TypeList (ID, ParentID, OrderNo, Code, Name, GridType) VALUES (7, 0, 7, 'unit', '计量单位', 12);
INSERT INTO Pub_TypeList (ID, ParentID, OrderNo, Code, Name, GridType) VALUES (8, 0, 8, 'memcerttype', '会员证件类型', 12);
INSERT INTO Pub_TypeList (ID, ParentID, OrderNo, Code, Name, GridType) VALUES (9, 0, 9, 'remark', '常用备注', 12);
INSERT INTO Pub_TypeList (ID, ParentID, OrderNo, Code, Name, GridType) VALUES (10, 0, 10, 'corpprovince', '省份', 12);
INSERT INTO Pub_TypeList (ID, ParentID, OrderNo, Code, Name, GridType) VALUES (11, 0, 11, 'corpcountry', '国家', 12);

INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (1, 1, 1, '前厅部');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (2, 1, 2, '洗浴部');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (3, 1, 3, '足浴部');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (4, 1, 4, '餐饮部');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (5, 1, 5, '财务部');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (6, 1, 6, '行政部');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (7, 2, 1, '经理');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (8, 2, 2, '领班');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (9, 2, 3, '收银员');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (10, 2, 4, '技师');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (11, 2, 5, '服务员');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (12, 3, 1, '初级技师');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (13, 3, 2, '中级技师');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (14, 3, 3, '高级技师');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (15, 4, 1, '群众');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (16, 4, 2, '共青团员');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (17, 4, 3, '党员');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (18, 5, 1, '现金');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (19, 5, 2, '银行卡');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (20, 5, 3, '储值卡扣除');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (21, 5, 4, '挂账');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (22, 5, 5, '支票');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (23, 6, 1, '身份证');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (24, 6, 2, '护照');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (25, 6, 3, '军官证');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (26, 6, 4, '驾驶证');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (27, 7, 1, '瓶');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (28, 7, 2, '听');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (29, 7, 3, '箱');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (30, 7, 4, '包');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (31, 7, 5, '份');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (32, 7, 6, '杯');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (33, 7, 7, '位');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (34, 7, 8, '次');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (35, 7, 9, '钟');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (36, 7, 10, '小时');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name, Data) VALUES (37, 8, 1, '身份证', 1);
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name, Data) VALUES (38, 8, 2, '护照', 2);
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name, Data) VALUES (39, 8, 3, '驾驶证', 3);
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (40, 9, 1, '老顾客');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (41, 9, 2, '会员介绍');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (42, 10, 1, '北京');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (43, 10, 2, '上海');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (44, 10, 3, '浙江');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (45, 10, 4, '广东');
INSERT INTO Pub_TypeDetail (ID, ObjID, OrderNo, Name) VALUES (46, 11, 1, '中国');

-- Units of measure: one Name is worth XS of BaseUnit.
INSERT INTO Sys_UnitTran (ID, OrderNo, BaseUnit, Name, XS) VALUES (1, 1, '瓶', '瓶', 1);
INSERT INTO Sys_UnitTran (ID, OrderNo, BaseUnit, Name, XS) VALUES (2, 2, '瓶', '箱', 24);
INSERT INTO Sys_UnitTran (ID, OrderNo, BaseUnit, Name, XS) VALUES (3, 3, '听', '听', 1);
INSERT INTO Sys_UnitTran (ID, OrderNo, BaseUnit, Name, XS) VALUES (4, 4, '听', '件', 24);
INSERT INTO Sys_UnitTran (ID, OrderNo, BaseUnit, Name, XS) VALUES (5, 5, '包', '包', 1);
INSERT INTO Sys_UnitTran (ID, OrderNo, BaseUnit, Name, XS) VALUES (6, 6, '包', '条', 10);
INSERT INTO Sys_UnitTran (ID, OrderNo, BaseUnit, Name, XS) VALUES (7, 7, '分钟', '分钟', 1);
INSERT INTO Sys_UnitTran (ID, OrderNo, BaseUnit, Name, XS) VALUES (8, 8, '分钟', '小时', 60);

-- Code counters, one per bill type.
INSERT INTO TP_OrderCode (OrderType, OrderNumber) VALUES (1, 0);
INSERT INTO TP_OrderCode (OrderType, OrderNumber) VALUES (2, 0);
INSERT INTO TP_OrderCode (OrderType, OrderNumber) VALUES (3, 0);
INSERT INTO TP_OrderCode (OrderType, OrderNumber) VALUES (31, 0);
INSERT INTO TP_OrderCode (OrderType, OrderNumber) VALUES (33, 0);
INSERT INTO TP_OrderCode (OrderType, OrderNumber) VALUES (41, 0);
INSERT INTO TP_OrderCode (OrderType, OrderNumber) VALUES (42, 0);
INSERT INTO TP_OrderCode (OrderType, OrderNumber) VALUES (45, 0);
INSERT INTO TP_OrderCode (OrderType, OrderNumber) VALUES (51, 0);
INSERT INTO TP_OrderCode (OrderType, OrderNumber) VALUES (54, 0);
INSERT INTO TP_OrderCode (OrderType, OrderNumber) VALUES (71, 0);
INSERT INTO TP_OrderCode (OrderType, OrderNumber) VALUES (81, 0);
