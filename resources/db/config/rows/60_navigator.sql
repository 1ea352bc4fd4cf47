-- Desktop page 16 ("采购管理", opened by the main window's command 1175 and by the front-desk
-- board): its icons with their starting positions (twips) and the reports it lists.

INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (1, 16, 1, '1221K', '采购订单', 120, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (2, 16, 2, '1078K', '采购入库单', 1620, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (3, 16, 3, '1080K', '采购退货单', 3120, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (4, 16, 4, '1405K', '采购单据查询', 4620, 120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (5, 16, 5, '1094K', '调拨单', 120, 1620);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (6, 16, 6, '1051K', '其他出入库单', 1620, 1620);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (7, 16, 7, '1093K', '期初入库单', 3120, 1620);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (8, 16, 8, '1092K', '组装拆卸单', 4620, 1620);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (9, 16, 9, '1090K', '领料单', 6120, 1620);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (10, 16, 10, '1076K', '单据查询', 120, 3120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (11, 16, 11, '1245K', '商品资料', 1620, 3120);
INSERT INTO ListViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (19, 16, 12, '1047K', '盘点单', 3120, 3120);

INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (1, 16, 1, '1242K', '往来单位', 120, 60);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (2, 16, 2, '1067K', '仓库设置', 1620, 60);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (3, 16, 3, '1297K', '付款方式', 3120, 60);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (4, 16, 4, '1298K', '收款方式', 4620, 60);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (5, 16, 5, '1085K', '销售收款单', 6120, 60);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (6, 16, 6, '1082K', '采购付款单', 7620, 60);
INSERT INTO ListRelViewPos (ID, CurPage, No, Key, Name, Left, Top) VALUES (7, 16, 7, '1237K', '库存报警', 9120, 60);

INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, IsTip, MsgID, IsHide) VALUES (16001, 16, 1, '16001', '采购明细表', 0, 0, 0, 0);
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, IsTip, MsgID, IsHide) VALUES (16002, 16, 2, '16002', '采购汇总表', 0, 0, 0, 0);
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, IsTip, MsgID, IsHide) VALUES (16003, 16, 3, '16003', '供应商采购排行', 0, 0, 0, 0);
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, IsTip, MsgID, IsHide) VALUES (16004, 16, 4, '16004', '库存汇总表', 0, 0, 0, 0);
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, IsTip, MsgID, IsHide) VALUES (16005, 16, 5, '16005', '库存明细账', 0, 0, 0, 0);
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, IsTip, MsgID, IsHide) VALUES (16006, 16, 6, '16006', '商品出入库汇总', 0, 0, 0, 0);
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, IsTip, MsgID, IsHide) VALUES (16007, 16, 7, '16007', '库存报警表', 0, 0, 0, 0);
INSERT INTO AnlyList (ID, ParentID, OrderNo, Code, Name, GridType, IsTip, MsgID, IsHide) VALUES (16008, 16, 8, '16008', '采购价格变动表', 0, 0, 0, 1);
