-- The module windows of the product: one SoftParm row per module id, telling the window
-- which table it lists, the view it reads, the group table of its group tree, the column
-- that holds a record's group, the grid type of its record list (GridDisp rows and input
-- form in the definitions) and the Pub_TypeList kinds of its navigation tree.
--
--   id   caption     table         view            group table    group column  grid type
--   1    往来单位    Pub_Vender    v_Pub_Vender    Pub_VenGroup   GroupID       1001
--   2    客户管理    Pub_Customer  v_Pub_Customer  Pub_CusGroup   GroupID       2001
--   3    会员管理    Member        v_Member        Mem_Group      GroupID       3001
--   4    合同管理    HTB           v_HTB           HT_Group       GroupID       4001
--   5    资产管理    EquipMent     v_EquipMent     Equip_Group    GroupID       6001
--   6    设备管理    EquipMent     v_EquipMent     Equip_Group    GroupID       6001
--   7    人事管理    RS_Employee   v_RS_Employee   RS_EmpGroup    GroupID       7001
--   8    工资管理    RS_Employee   v_RS_Employee   RS_EmpGroup    GroupID       7001
--   38   设备列表    EquipMent     v_EquipMent     Equip_Group    GroupID       6001
--   82   合同管理    HTB           v_HTB           HT_Group       GroupID       4001
--   262  技师管理    YL_JS         v_YL_JS         YL_JSGroup     GroupID       26201
--   264  房间设置    Hotel         v_Hotel         Hotel_Group    ObjID         26401
--
-- Who opens them: the navigation pane's groups 2 to 8; the commands 1212 (module 4) and
-- 1213 (module 2); the navigator's 往来单位 1242 (2), 1243 (1), 员工资料 1244 and 人事档案
-- 1312 (7), 合同管理 1491 (82), 会员资料 1704 (3), 资产资料 1714 (5); the board's 会员管理
-- 1189 (3) and 客户管理 1190 (2); the pickers of vendors (1), customers (2), staff (7), and
-- the equipment picked into the lines of the equipment documents (38).
-- The technician list (262) and the room list (264) are also typed lists (TypeList rows
-- below), as which the technician picker and the room settings open them.

INSERT INTO SoftParm (ID, SoftID, ParentID, OrderNo, Name, Caption, GridType, TableGroup, TableName, ViewName, ParentKey, StrIndex, StrNavIndex, State)
VALUES (1, 1, 0, 1, '往来单位', '往来单位', '1001', 'Pub_VenGroup', 'Pub_Vender', 'v_Pub_Vender', 'GroupID', '', '10,11', 0);
INSERT INTO SoftParm (ID, SoftID, ParentID, OrderNo, Name, Caption, GridType, TableGroup, TableName, ViewName, ParentKey, StrIndex, StrNavIndex, State)
VALUES (2, 2, 0, 2, '客户管理', '客户管理', '2001', 'Pub_CusGroup', 'Pub_Customer', 'v_Pub_Customer', 'GroupID', '', '10,11', 0);
INSERT INTO SoftParm (ID, SoftID, ParentID, OrderNo, Name, Caption, GridType, TableGroup, TableName, ViewName, ParentKey, StrIndex, StrNavIndex, State)
VALUES (3, 3, 0, 3, '会员管理', '会员管理', '3001', 'Mem_Group', 'Member', 'v_Member', 'GroupID', '', '', 0);
INSERT INTO SoftParm (ID, SoftID, ParentID, OrderNo, Name, Caption, GridType, TableGroup, TableName, ViewName, ParentKey, StrIndex, StrNavIndex, State)
VALUES (4, 4, 0, 4, '合同管理', '合同管理', '4001', 'HT_Group', 'HTB', 'v_HTB', 'GroupID', '', '10,11', 0);
INSERT INTO SoftParm (ID, SoftID, ParentID, OrderNo, Name, Caption, GridType, TableGroup, TableName, ViewName, ParentKey, StrIndex, StrNavIndex, State)
VALUES (5, 5, 0, 5, '资产管理', '资产管理', '6001', 'Equip_Group', 'EquipMent', 'v_EquipMent', 'GroupID', '', '', 0);
INSERT INTO SoftParm (ID, SoftID, ParentID, OrderNo, Name, Caption, GridType, TableGroup, TableName, ViewName, ParentKey, StrIndex, StrNavIndex, State)
VALUES (6, 6, 0, 6, '设备管理', '设备管理', '6001', 'Equip_Group', 'EquipMent', 'v_EquipMent', 'GroupID', '', '', 0);
INSERT INTO SoftParm (ID, SoftID, ParentID, OrderNo, Name, Caption, GridType, TableGroup, TableName, ViewName, ParentKey, StrIndex, StrNavIndex, State)
VALUES (7, 7, 0, 7, '人事管理', '人事管理', '7001', 'RS_EmpGroup', 'RS_Employee', 'v_RS_Employee', 'GroupID', '', '2', 0);
-- The payroll works on the staff: its window lists them by group, their wages beside them.
INSERT INTO SoftParm (ID, SoftID, ParentID, OrderNo, Name, Caption, GridType, TableGroup, TableName, ViewName, ParentKey, StrIndex, StrNavIndex, State)
VALUES (8, 8, 0, 8, '工资管理', '工资管理', '7001', 'RS_EmpGroup', 'RS_Employee', 'v_RS_Employee', 'GroupID', '', '2', 0);
INSERT INTO SoftParm (ID, SoftID, ParentID, OrderNo, Name, Caption, GridType, TableGroup, TableName, ViewName, ParentKey, StrIndex, StrNavIndex, State)
VALUES (38, 38, 0, 38, '设备列表', '设备列表', '6001', 'Equip_Group', 'EquipMent', 'v_EquipMent', 'GroupID', '', '', 0);
INSERT INTO SoftParm (ID, SoftID, ParentID, OrderNo, Name, Caption, GridType, TableGroup, TableName, ViewName, ParentKey, StrIndex, StrNavIndex, State)
VALUES (82, 82, 0, 82, '合同管理', '合同管理', '4001', 'HT_Group', 'HTB', 'v_HTB', 'GroupID', '', '10,11', 0);
INSERT INTO SoftParm (ID, SoftID, ParentID, OrderNo, Name, Caption, GridType, TableGroup, TableName, ViewName, ParentKey, StrIndex, StrNavIndex, State)
VALUES (262, 262, 0, 262, '技师管理', '技师管理', '26201', 'YL_JSGroup', 'YL_JS', 'v_YL_JS', 'GroupID', '', '', 0);
INSERT INTO SoftParm (ID, SoftID, ParentID, OrderNo, Name, Caption, GridType, TableGroup, TableName, ViewName, ParentKey, StrIndex, StrNavIndex, State)
VALUES (264, 264, 0, 264, '房间设置', '房间设置', '26401', 'Hotel_Group', 'Hotel', 'v_Hotel', 'ObjID', '', '', 0);

INSERT INTO TypeList (ID, ParentID, OrderNo, Code, Name, Caption, TableName, TableGroup, ViewName, GridType, GridTypeG, GridTypeCmb, TGField, ParentKey, MsgID)
VALUES (262, 0, 262, 'YL_JS', '技师管理', '技师管理', 'YL_JS', 'YL_JSGroup', 'v_YL_JS', 26201, 0, 0, 'GroupID', 'GroupID', 1198);
INSERT INTO TypeList (ID, ParentID, OrderNo, Code, Name, Caption, TableName, TableGroup, ViewName, GridType, GridTypeG, GridTypeCmb, TGField, ParentKey, MsgID)
VALUES (264, 0, 264, 'Hotel', '房间设置', '房间设置', 'Hotel', 'Hotel_Group', 'v_Hotel', 26401, 0, 0, 'ObjID', 'ObjID', 0);
