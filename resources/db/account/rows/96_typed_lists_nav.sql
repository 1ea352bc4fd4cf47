-- Starting groups of the navigator's typed lists, so that a new account set can take items
-- at once.
INSERT INTO XM_TypeGroup (ID, OrderNo, Code, Name) VALUES (1, 1, '01', '洗浴项目');
INSERT INTO XM_TypeGroup (ID, OrderNo, Code, Name) VALUES (2, 2, '02', '足疗按摩');
INSERT INTO XM_TypeGroup (ID, OrderNo, Code, Name) VALUES (3, 3, '03', '其他项目');
INSERT INTO SF_ItemGroup (ID, OrderNo, Code, Name) VALUES (1, 1, '01', '服务收费');
INSERT INTO SF_ItemGroup (ID, OrderNo, Code, Name) VALUES (2, 2, '02', '其他收费');
INSERT INTO Equip_PDGroup (ID, ParentID, OrderNo, Code, Name, RelKey, IsHide) VALUES (1, 0, 1, '01', '资产盘点', '1', 0);
