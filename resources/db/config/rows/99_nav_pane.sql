-- The navigation pane's groups (the module windows 2 to 8 beside the workspace): each
-- group's tree lists the functions of its module, a click running the navigator command
-- of the key as the navigator's icons do. Kept as desktop pages of their own, page 100 +
-- the group's module id, which no module tab of the navigator shows.

-- 102 客户管理
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name) VALUES (10201, 102, 1, '1242K', '客户管理');
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name) VALUES (10202, 102, 2, '1243K', '往来单位');
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name) VALUES (10203, 102, 3, '1238K', '应收提醒');
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name) VALUES (10204, 102, 4, '1239K', '应付提醒');

-- 103 会员管理
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name) VALUES (10301, 103, 1, '1704K', '会员资料');
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name) VALUES (10302, 103, 2, '1355K', '会员等级');

-- 104 合同管理
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name) VALUES (10401, 104, 1, '1491K', '合同管理');
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name) VALUES (10402, 104, 2, '1501K', '新增合同');
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name) VALUES (10403, 104, 3, '1240K', '合同提醒');
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name) VALUES (10404, 104, 4, '1416K', '合同类别');
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name) VALUES (10405, 104, 5, '1417K', '合同状态');

-- 105 资产管理
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name) VALUES (10501, 105, 1, '1714K', '资产资料');
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name) VALUES (10502, 105, 2, '1804K', '设备出库');
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name) VALUES (10503, 105, 3, '1805K', '设备归还');
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name) VALUES (10504, 105, 4, '1418K', '设备统计');

-- 106 设备管理
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name) VALUES (10601, 106, 1, '1206K', '设备档案');
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name) VALUES (10602, 106, 2, '1820K', '维修登记');
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name) VALUES (10603, 106, 3, '1822K', '检验登记');
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name) VALUES (10604, 106, 4, '1838K', '维修计划提醒');
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name) VALUES (10605, 106, 5, '1839K', '检验计划提醒');
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name) VALUES (10606, 106, 6, '1409K', '设备类别');
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name) VALUES (10607, 106, 7, '1410K', '设备状态');

-- 107 人事管理
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name) VALUES (10701, 107, 1, '1244K', '员工资料');
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name) VALUES (10702, 107, 2, '1312K', '人事档案');
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name) VALUES (10703, 107, 3, '1295K', '部门资料');
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name) VALUES (10704, 107, 4, '1296K', '职位资料');

-- 108 工资管理
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name) VALUES (10801, 108, 1, '1308K', '工资月份');
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name) VALUES (10802, 108, 2, '1319K', '工资表');
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name) VALUES (10803, 108, 3, '1317K', '工资项目');
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name) VALUES (10804, 108, 4, '1318K', '工资帐套');
