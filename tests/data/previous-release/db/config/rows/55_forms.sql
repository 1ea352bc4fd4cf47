-- A starting set of areas for the address fields.
INSERT INTO AreaGroup (ID, ParentID, OrderNo, Name) VALUES (1, 0, 1, '中国');
INSERT INTO AreaGroup (ID, ParentID, OrderNo, Name) VALUES (2, 1, 1, '北京');
INSERT INTO AreaGroup (ID, ParentID, OrderNo, Name) VALUES (3, 1, 2, '上海');
INSERT INTO AreaGroup (ID, ParentID, OrderNo, Name) VALUES (4, 1, 3, '浙江');
INSERT INTO AreaGroup (ID, ParentID, OrderNo, Name) VALUES (5, 1, 4, '广东');
INSERT INTO AreaCity (PostCode, ID, ObjID, OrderNo, City) VALUES ('100000', 1, 2, 1, '北京');
INSERT INTO AreaCity (PostCode, ID, ObjID, OrderNo, City) VALUES ('200000', 2, 3, 1, '上海');
INSERT INTO AreaCity (PostCode, ID, ObjID, OrderNo, City) VALUES ('310000', 3, 4, 1, '杭州');
INSERT INTO AreaCity (PostCode, ID, ObjID, OrderNo, City) VALUES ('315000', 4, 4, 2, '宁波');
INSERT INTO AreaCity (PostCode, ID, ObjID, OrderNo, City) VALUES ('510000', 5, 5, 1, '广州');
INSERT INTO AreaCity (PostCode, ID, ObjID, OrderNo, City) VALUES ('518000', 6, 5, 2, '深圳');
