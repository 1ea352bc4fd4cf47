-- The navigator's module tabs: one desktop page per tab (the tab's position is its page
-- number; 采购管理 shows page 16). Each icon's key is the navigator command it runs, its name
-- the caption it shows. A tab whose page holds no icon is not shown.

-- 往来单位 lists the suppliers (1243 opens their module); 客户管理 (1242) the customers.
UPDATE ListRelViewPos SET Key = '1243K' WHERE CurPage = 16 AND Key = '1242K';

-- 2 销售管理
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (201, 2, 1, '1083K', '销售订单', 120, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (202, 2, 2, '1084K', '销售出库单', 1620, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (203, 2, 3, '1086K', '销售退货单', 3120, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (204, 2, 4, '1085K', '销售收款单', 4620, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (205, 2, 5, '1404K', '销售单据查询', 6120, 120);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (201, 2, 1, '1242K', '客户管理', 120, 60);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (202, 2, 2, '1245K', '商品资料', 1620, 60);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (203, 2, 3, '1298K', '收款方式', 3120, 60);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (204, 2, 4, '1238K', '应收提醒', 4620, 60);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (205, 2, 5, '1076K', '单据查询', 6120, 60);

-- 3 仓库管理
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (301, 3, 1, '1051K', '其他出入库单', 120, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (302, 3, 2, '1094K', '调拨单', 1620, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (303, 3, 3, '1093K', '期初入库单', 3120, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (304, 3, 4, '1092K', '组装拆卸单', 4620, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (305, 3, 5, '1090K', '领料单', 6120, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (306, 3, 6, '1602K', '物资领用单', 120, 1620);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (307, 3, 7, '1076K', '单据查询', 1620, 1620);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (308, 3, 8, '1047K', '盘点单', 3120, 1620);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (301, 3, 1, '1245K', '商品资料', 120, 60);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (302, 3, 2, '1067K', '仓库设置', 1620, 60);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (303, 3, 3, '1237K', '库存报警', 3120, 60);

-- 4 财务系统
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (401, 4, 1, '1404K', '销售单据查询', 120, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (402, 4, 2, '1405K', '采购单据查询', 1620, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (403, 4, 3, '1085K', '销售收款单', 3120, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (404, 4, 4, '1082K', '采购付款单', 4620, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (405, 4, 5, '1064K', '资金转账单', 6120, 120);
-- The contract audit: a project's documents reviewed and the project released for settlement.
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (406, 4, 6, '1473K', '单据审核', 120, 1620);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (401, 4, 1, '1242K', '客户管理', 120, 60);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (402, 4, 2, '1243K', '往来单位', 1620, 60);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (403, 4, 3, '1238K', '应收提醒', 3120, 60);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (404, 4, 4, '1239K', '应付提醒', 4620, 60);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (405, 4, 5, '1071K', '银行账户', 6120, 60);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (406, 4, 6, '1297K', '付款方式', 120, 1560);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (407, 4, 7, '1298K', '收款方式', 1620, 1560);

-- 6 固定管理
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (601, 6, 1, '1804K', '设备出库', 120, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (602, 6, 2, '1805K', '设备归还', 1620, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (603, 6, 3, '1714K', '资产资料', 3120, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (604, 6, 4, '1418K', '设备统计', 4620, 120);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (601, 6, 1, '1409K', '设备类别', 120, 60);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (602, 6, 2, '1410K', '设备状态', 1620, 60);

-- 7 经营分析
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (701, 7, 1, '1309K', '统计分析', 120, 120);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (701, 7, 1, '1237K', '库存报警', 120, 60);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (702, 7, 2, '1238K', '应收提醒', 1620, 60);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (703, 7, 3, '1239K', '应付提醒', 3120, 60);

-- 8 人事管理
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (801, 8, 1, '1244K', '员工资料', 120, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (802, 8, 2, '1312K', '人事档案', 1620, 120);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (801, 8, 1, '1295K', '部门资料', 120, 60);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (802, 8, 2, '1296K', '职位资料', 1620, 60);

-- 9 工资管理
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (901, 9, 1, '1308K', '工资月份', 120, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (902, 9, 2, '1317K', '工资项目', 1620, 120);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (901, 9, 1, '1244K', '员工资料', 120, 60);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (902, 9, 2, '1295K', '部门资料', 1620, 60);

-- 10 基本资料
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (1001, 10, 1, '1704K', '会员资料', 120, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (1002, 10, 2, '1242K', '客户管理', 1620, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (1003, 10, 3, '1243K', '往来单位', 3120, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (1004, 10, 4, '1245K', '商品资料', 4620, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (1005, 10, 5, '1244K', '员工资料', 6120, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (1006, 10, 6, '1355K', '会员等级', 120, 1620);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (1001, 10, 1, '1067K', '仓库设置', 120, 60);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (1002, 10, 2, '1071K', '银行账户', 1620, 60);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (1003, 10, 3, '1297K', '付款方式', 3120, 60);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (1004, 10, 4, '1298K', '收款方式', 4620, 60);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (1005, 10, 5, '1246K', '基础资料', 6120, 60);

-- 11 系统维护
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (1101, 11, 1, '1266K', '系统参数', 120, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (1102, 11, 2, '1294K', '单位资料', 1620, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (1103, 11, 3, '1249K', '操作员管理', 3120, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (1104, 11, 4, '1292K', '修改密码', 4620, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (1105, 11, 5, '1293K', '操作日志', 6120, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (1106, 11, 6, '1247K', '数据备份', 120, 1620);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (1107, 11, 7, '1248K', '数据恢复', 1620, 1620);
