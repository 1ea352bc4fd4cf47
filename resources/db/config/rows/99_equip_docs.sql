-- The equipment module reached from the navigator's equipment page (固定管理): the input
-- forms of its documents, the lists of each kind of document (TypeList rows: the list's table
-- and grid type, whose input form opens from the list), the register's list, and the plan
-- reminders and monthly statistics of the report tree's equipment branch (38).

INSERT INTO TypeList (ID, ParentID, OrderNo, Code, Name, Caption, TableName, TableGroup, ViewName, GridType, GridTypeG, GridTypeCmb, TGField, ParentKey, MsgID)
VALUES (610, 0, 610, 'EquipMent', '设备档案', '设备档案', 'EquipMent', 'Equip_Group', 'v_EquipMent', 6001, 0, 0, 'GroupID', 'GroupID', 1206);
INSERT INTO TypeList (ID, ParentID, OrderNo, Code, Name, Caption, TableName, TableGroup, ViewName, GridType, GridTypeG, GridTypeCmb, TGField, ParentKey, MsgID)
VALUES (6003, 0, 6003, 'Equip_WX', '维修单', '维修单', 'Equip_WX', '', '', 6003, 0, 0, '', '', 1821);
INSERT INTO TypeList (ID, ParentID, OrderNo, Code, Name, Caption, TableName, TableGroup, ViewName, GridType, GridTypeG, GridTypeCmb, TGField, ParentKey, MsgID)
VALUES (6021, 0, 6021, 'Equip_WXJH', '维修计划', '维修计划', 'Equip_WXJH', '', '', 6021, 0, 0, '', '', 1824);
INSERT INTO TypeList (ID, ParentID, OrderNo, Code, Name, Caption, TableName, TableGroup, ViewName, GridType, GridTypeG, GridTypeCmb, TGField, ParentKey, MsgID)
VALUES (6022, 0, 6022, 'Equip_JYJLM', '检验单', '检验单', 'Equip_JYJLM', '', '', 6022, 0, 0, '', '', 1823);
INSERT INTO TypeList (ID, ParentID, OrderNo, Code, Name, Caption, TableName, TableGroup, ViewName, GridType, GridTypeG, GridTypeCmb, TGField, ParentKey, MsgID)
VALUES (6025, 0, 6025, 'Equip_JYJH', '检验计划', '检验计划', 'Equip_JYJH', '', '', 6025, 0, 0, '', '', 1825);
INSERT INTO TypeList (ID, ParentID, OrderNo, Code, Name, Caption, TableName, TableGroup, ViewName, GridType, GridTypeG, GridTypeCmb, TGField, ParentKey, MsgID)
VALUES (6026, 0, 6026, 'Equip_SYM', '设备使用单', '设备使用单', 'Equip_SYM', '', '', 6026, 0, 0, '', '', 1827);
INSERT INTO TypeList (ID, ParentID, OrderNo, Code, Name, Caption, TableName, TableGroup, ViewName, GridType, GridTypeG, GridTypeCmb, TGField, ParentKey, MsgID)
VALUES (6027, 0, 6027, 'Equip_IOM', '设备出入库单', '设备出入库单', 'Equip_IOM', '', '', 6027, 0, 0, '', '', 1837);
INSERT INTO TypeList (ID, ParentID, OrderNo, Code, Name, Caption, TableName, TableGroup, ViewName, GridType, GridTypeG, GridTypeCmb, TGField, ParentKey, MsgID)
VALUES (6053, 0, 6053, 'Equip_DBM', '设备调拨单', '设备调拨单', 'Equip_DBM', '', '', 6053, 0, 0, '', '', 1829);
INSERT INTO TypeList (ID, ParentID, OrderNo, Code, Name, Caption, TableName, TableGroup, ViewName, GridType, GridTypeG, GridTypeCmb, TGField, ParentKey, MsgID)
VALUES (6060, 0, 6060, 'Equip_YX', '运行记录', '运行记录', 'Equip_YX', '', '', 6060, 0, 0, '', '', 1830);
INSERT INTO TypeList (ID, ParentID, OrderNo, Code, Name, Caption, TableName, TableGroup, ViewName, GridType, GridTypeG, GridTypeCmb, TGField, ParentKey, MsgID)
VALUES (6074, 0, 6074, 'Equip_BFM', '设备报废单', '设备报废单', 'Equip_BFM', '', '', 6074, 0, 0, '', '', 1832);
INSERT INTO TypeList (ID, ParentID, OrderNo, Code, Name, Caption, TableName, TableGroup, ViewName, GridType, GridTypeG, GridTypeCmb, TGField, ParentKey, MsgID)
VALUES (5036, 0, 5036, 'Equip_PDM', '设备盘点单', '设备盘点单', 'Equip_PDM', '', '', 5036, 0, 0, '', '', 1834);
INSERT INTO TypeList (ID, ParentID, OrderNo, Code, Name, Caption, TableName, TableGroup, ViewName, GridType, GridTypeG, GridTypeCmb, TGField, ParentKey, MsgID)
VALUES (4051, 0, 4051, 'Equip_XQM', '设备需求计划', '设备需求计划', 'Equip_XQM', '', '', 4051, 0, 0, '', '', 1836);

-- The report tree's equipment branch: the plans due (reminders, refreshed by the plan lists'
-- pass over all plan states) and the month figures of every equipment (year and month).
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, SqlQuery, AnlyDftRptFile, IsTip, MsgID, IsHide, BuildType, ShowZJ, SqlConType)
VALUES (38, 0, 38, '38', '设备管理', 0, NULL, NULL, 0, 0, 0, 0, 0, -1);
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, SqlQuery, AnlyDftRptFile, IsTip, MsgID, IsHide, BuildType, ShowZJ, SqlConType)
VALUES (6032, 38, 1, '6032', '维修计划提醒', 6032, 'Select P.ID, P.ObjID, E.Code, E.Name, P.Code As JHCode, P.Name As JHName, P.JHType, P.Period, P.PeriodUnit, P.DateL, P.DateN, P.JHState From Equip_WXJH As P Inner Join EquipMent As E On E.ID=P.ObjID Where P.JHState In (2,3,4,7)', NULL, 1, 0, 0, 0, 1, -1);
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, SqlQuery, AnlyDftRptFile, IsTip, MsgID, IsHide, BuildType, ShowZJ, SqlConType)
VALUES (6036, 38, 2, '6036', '检验计划提醒', 6036, 'Select P.ID, P.ObjID, E.Code, E.Name, P.Code As JHCode, P.Name As JHName, P.JHType, P.Period, P.PeriodUnit, P.DateL, P.DateN, P.JHState From Equip_JYJH As P Inner Join EquipMent As E On E.ID=P.ObjID Where P.JHState In (2,3,4,7)', NULL, 1, 0, 0, 0, 1, -1);
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, SqlQuery, AnlyDftRptFile, IsTip, MsgID, IsHide, BuildType, ShowZJ, SqlConType, DateCode)
VALUES (6065, 38, 3, '6065', '设备完好利用统计', 6065, 'Select T.ObjID, E.Code, E.Name, T.TJYear, T.TJMonth, T.TJDate, T.ZDDays, T.WHDays, T.CKDays, T.SYDays, T.LYDays, T.XCGZDays, T.XCWHDays, T.yzhours, T.xclydays From Equip_TJD As T Inner Join EquipMent As E On E.ID=T.ObjID', NULL, 0, 0, 0, 0, 1, 1, 'TJDate');

-- The navigator's equipment page.
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (605, 6, 5, '1820K', '维修登记', 6120, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (606, 6, 6, '1822K', '检验登记', 120, 1620);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (607, 6, 7, '1826K', '使用登记', 1620, 1620);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (608, 6, 8, '1828K', '设备调拨', 3120, 1620);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (609, 6, 9, '1831K', '设备报废', 4620, 1620);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (610, 6, 10, '1833K', '设备盘点', 6120, 1620);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (611, 6, 11, '1835K', '需求计划', 120, 3120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (612, 6, 12, '1824K', '维修计划', 1620, 3120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (613, 6, 13, '1825K', '检验计划', 3120, 3120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (614, 6, 14, '1830K', '运行记录', 4620, 3120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (615, 6, 15, '1206K', '设备档案', 6120, 3120);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (603, 6, 3, '1837K', '出入库单', 3120, 60);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (604, 6, 4, '1821K', '维修单', 4620, 60);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (605, 6, 5, '1823K', '检验单', 6120, 60);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (606, 6, 6, '1827K', '使用单', 120, 1560);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (607, 6, 7, '1829K', '调拨单', 1620, 1560);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (608, 6, 8, '1832K', '报废单', 3120, 1560);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (609, 6, 9, '1834K', '盘点单', 4620, 1560);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (610, 6, 10, '1836K', '需求计划单', 6120, 1560);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (611, 6, 11, '1838K', '维修计划提醒', 120, 3060);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (612, 6, 12, '1839K', '检验计划提醒', 1620, 3060);
