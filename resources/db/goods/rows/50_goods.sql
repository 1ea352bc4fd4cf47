-- The goods template of a new account set: goods groups and goods of a bath house (drinks,
-- food, massage and bath services, rooms). MtlType: 0 goods, 1 service by a technician (the
-- cashier picks who serves it), 2 room, 3 dishes, 7 fees: a bath, a sauna or a steam room is an
-- admission sold as it is, with no technician and no stock.

INSERT INTO Pub_CJGroup (ID, ParentID, OrderNo, Code, Name, SName) VALUES (1, 0, 1, '01', '酒水饮料', 'JSYL');
INSERT INTO Pub_CJGroup (ID, ParentID, OrderNo, Code, Name, SName) VALUES (2, 0, 2, '02', '食品小吃', 'SPXC');
INSERT INTO Pub_CJGroup (ID, ParentID, OrderNo, Code, Name, SName) VALUES (3, 0, 3, '03', '按摩服务', 'AMFW');
INSERT INTO Pub_CJGroup (ID, ParentID, OrderNo, Code, Name, SName) VALUES (4, 0, 4, '04', '洗浴服务', 'XYFW');
INSERT INTO Pub_CJGroup (ID, ParentID, OrderNo, Code, Name, SName) VALUES (5, 0, 5, '05', '房间包房', 'FJBF');

INSERT INTO Pub_CJB (ID, GroupID, OrderNo, Code, Name, SName, Unit, MtlType, SalePrice, CostPrice) VALUES (1, 1, 1, '0101', '矿泉水', 'KQS', '瓶', 0, 5, 1.5);
INSERT INTO Pub_CJB (ID, GroupID, OrderNo, Code, Name, SName, Unit, MtlType, SalePrice, CostPrice) VALUES (2, 1, 2, '0102', '可乐', 'KL', '听', 0, 8, 2.5);
INSERT INTO Pub_CJB (ID, GroupID, OrderNo, Code, Name, SName, Unit, MtlType, SalePrice, CostPrice) VALUES (3, 1, 3, '0103', '雪碧', 'XB', '听', 0, 8, 2.5);
INSERT INTO Pub_CJB (ID, GroupID, OrderNo, Code, Name, SName, Unit, MtlType, SalePrice, CostPrice) VALUES (4, 1, 4, '0104', '啤酒', 'PJ', '瓶', 0, 15, 4);
INSERT INTO Pub_CJB (ID, GroupID, OrderNo, Code, Name, SName, Unit, MtlType, SalePrice, CostPrice) VALUES (5, 1, 5, '0105', '冰红茶', 'BHC', '瓶', 0, 8, 2.5);
INSERT INTO Pub_CJB (ID, GroupID, OrderNo, Code, Name, SName, Unit, MtlType, SalePrice, CostPrice) VALUES (6, 1, 6, '0106', '铁观音', 'TGY', '壶', 0, 38, 8);
INSERT INTO Pub_CJB (ID, GroupID, OrderNo, Code, Name, SName, Unit, MtlType, SalePrice, CostPrice) VALUES (7, 1, 7, '0107', '鲜榨果汁', 'XZGZ', '杯', 0, 18, 5);
INSERT INTO Pub_CJB (ID, GroupID, OrderNo, Code, Name, SName, Unit, MtlType, SalePrice, CostPrice) VALUES (8, 2, 1, '0201', '水果拼盘', 'SGPP', '份', 3, 38, 12);
INSERT INTO Pub_CJB (ID, GroupID, OrderNo, Code, Name, SName, Unit, MtlType, SalePrice, CostPrice) VALUES (9, 2, 2, '0202', '炒面', 'CM', '份', 3, 25, 6);
INSERT INTO Pub_CJB (ID, GroupID, OrderNo, Code, Name, SName, Unit, MtlType, SalePrice, CostPrice) VALUES (10, 2, 3, '0203', '馄饨', 'HT', '份', 3, 18, 4);
INSERT INTO Pub_CJB (ID, GroupID, OrderNo, Code, Name, SName, Unit, MtlType, SalePrice, CostPrice) VALUES (11, 2, 4, '0204', '瓜子', 'GZ', '份', 0, 10, 2);
INSERT INTO Pub_CJB (ID, GroupID, OrderNo, Code, Name, SName, Unit, MtlType, SalePrice, CostPrice) VALUES (12, 3, 1, '0301', '足疗', 'ZL', '钟', 1, 88, 0);
INSERT INTO Pub_CJB (ID, GroupID, OrderNo, Code, Name, SName, Unit, MtlType, SalePrice, CostPrice) VALUES (13, 3, 2, '0302', '中式按摩', 'ZSAM', '钟', 1, 128, 0);
INSERT INTO Pub_CJB (ID, GroupID, OrderNo, Code, Name, SName, Unit, MtlType, SalePrice, CostPrice) VALUES (14, 3, 3, '0303', '泰式按摩', 'TSAM', '钟', 1, 158, 0);
INSERT INTO Pub_CJB (ID, GroupID, OrderNo, Code, Name, SName, Unit, MtlType, SalePrice, CostPrice) VALUES (15, 3, 4, '0304', '精油开背', 'JYKB', '钟', 1, 168, 0);
INSERT INTO Pub_CJB (ID, GroupID, OrderNo, Code, Name, SName, Unit, MtlType, SalePrice, CostPrice) VALUES (16, 3, 5, '0305', '修脚', 'XJ', '次', 1, 30, 0);
INSERT INTO Pub_CJB (ID, GroupID, OrderNo, Code, Name, SName, Unit, MtlType, SalePrice, CostPrice) VALUES (17, 4, 1, '0401', '洗浴', 'XY', '位', 7, 48, 0);
INSERT INTO Pub_CJB (ID, GroupID, OrderNo, Code, Name, SName, Unit, MtlType, SalePrice, CostPrice) VALUES (18, 4, 2, '0402', '搓背', 'CB', '次', 1, 20, 0);
INSERT INTO Pub_CJB (ID, GroupID, OrderNo, Code, Name, SName, Unit, MtlType, SalePrice, CostPrice) VALUES (19, 4, 3, '0403', '桑拿', 'SN', '位', 7, 38, 0);
INSERT INTO Pub_CJB (ID, GroupID, OrderNo, Code, Name, SName, Unit, MtlType, SalePrice, CostPrice) VALUES (20, 4, 4, '0404', '汗蒸', 'HZ', '位', 7, 58, 0);
INSERT INTO Pub_CJB (ID, GroupID, OrderNo, Code, Name, SName, Unit, MtlType, SalePrice, CostPrice) VALUES (21, 5, 1, '0501', '标准包房', 'BZBF', '小时', 2, 100, 0);
INSERT INTO Pub_CJB (ID, GroupID, OrderNo, Code, Name, SName, Unit, MtlType, SalePrice, CostPrice) VALUES (22, 5, 2, '0502', '豪华包房', 'HHBF', '小时', 2, 200, 0);
INSERT INTO Pub_CJB (ID, GroupID, OrderNo, Code, Name, SName, Unit, MtlType, SalePrice, CostPrice) VALUES (23, 5, 3, '0503', '休息大厅', 'XXDT', '位', 2, 30, 0);
