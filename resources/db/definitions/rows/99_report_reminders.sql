-- Layouts of the purchase page's reports; the
-- searchable columns of the computed analyses (goods, warehouse, goods group, guest source),
-- whose routines take them as conditions; and the ageing bands, each with a range of its own.
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (406, 27, 1, 0, 0, 'JXC_CKCJB', '库存上下限报警');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (40601, 406, 1, 'CKName', '仓库', '仓库', 1200, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (40602, 406, 2, 'CLCode', '商品编号', '商品编号', 1400, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (40603, 406, 3, 'CLName', '商品名称', '商品名称', 2000, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (40604, 406, 4, 'XHType', '规格型号', '规格型号', 1400, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (40605, 406, 5, 'Unit', '单位', '单位', 700, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (40606, 406, 6, 'Amount', '库存数量', '库存数量', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (40607, 406, 7, 'DownAmount', '库存下限', '库存下限', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (40608, 406, 8, 'UpAmount', '库存上限', '库存上限', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (16001, 27, 1, 0, 0, 'v_cjStock', '采购明细表');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (1600101, 16001, 1, 'BillDate', '日期', '日期', 1800, 7, 1, 'yyyy-MM-dd HH:mm', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (1600102, 16001, 2, 'BillCode', '单据编号', '单据编号', 1600, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (1600103, 16001, 3, 'Vender', '供应商', '供应商', 2000, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (1600104, 16001, 4, 'CKName', '仓库', '仓库', 1200, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (1600105, 16001, 5, 'CLCode', '商品编号', '商品编号', 1400, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (1600106, 16001, 6, 'CLName', '商品名称', '商品名称', 2000, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (1600107, 16001, 7, 'XHType', '规格型号', '规格型号', 1400, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (1600108, 16001, 8, 'Unit', '单位', '单位', 700, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (1600109, 16001, 9, 'Amount', '数量', '数量', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (1600110, 16001, 10, 'CJPrice', '单价', '单价', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (1600111, 16001, 11, 'SumP', '金额', '金额', 1200, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (16002, 27, 1, 0, 0, 'v_cjStock', '采购汇总表');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (1600201, 16002, 1, 'CLCode', '商品编号', '商品编号', 1400, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (1600202, 16002, 2, 'CLName', '商品名称', '商品名称', 2000, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (1600203, 16002, 3, 'XHType', '规格型号', '规格型号', 1400, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (1600204, 16002, 4, 'Unit', '单位', '单位', 700, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (1600205, 16002, 5, 'Amount', '数量', '数量', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (1600206, 16002, 6, 'SumP', '金额', '金额', 1200, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (1600207, 16002, 7, 'Vender', '供应商', '供应商', 2000, 8, 1, '', 1, 0, 1, 'tpRead');
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (16003, 27, 1, 0, 0, 'v_cjStock', '供应商采购排行');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (1600301, 16003, 1, 'Vender', '供应商', '供应商', 2400, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (1600302, 16003, 2, 'Amount', '数量', '数量', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (1600303, 16003, 3, 'SumP', '金额', '金额', 1200, 5, 7, '0.00', 0, 0, 0, 'tpRead');

-- Searchable columns of the computed stock summaries and ledgers: the goods name, the
-- warehouse and the goods group (hidden columns where the result shows none of them).
UPDATE GridDisp SET SQLFlag = 1 WHERE GridType IN (73, 74, 75, 76, 420, 405, 413, 415) AND Key IN ('CLName', 'CKName');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (7318, 73, 18, 'CKName', '仓库', '仓库', 1200, 8, 1, '', 1, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (7319, 73, 19, 'GroupID', '商品类别', '商品类别', 1000, 3, 1, '', 1, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (7419, 74, 19, 'GroupID', '商品类别', '商品类别', 1000, 3, 1, '', 1, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (7522, 75, 22, 'CKName', '仓库', '仓库', 1200, 8, 1, '', 1, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (7523, 75, 23, 'GroupID', '商品类别', '商品类别', 1000, 3, 1, '', 1, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (7618, 76, 18, 'CKName', '仓库', '仓库', 1200, 8, 1, '', 1, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (7619, 76, 19, 'GroupID', '商品类别', '商品类别', 1000, 3, 1, '', 1, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (42018, 420, 18, 'CKName', '仓库', '仓库', 1200, 8, 1, '', 1, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (42019, 420, 19, 'GroupID', '商品类别', '商品类别', 1000, 3, 1, '', 1, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (40520, 405, 20, 'GroupID', '商品类别', '商品类别', 1000, 3, 1, '', 1, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (41320, 413, 20, 'GroupID', '商品类别', '商品类别', 1000, 3, 1, '', 1, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (41520, 415, 20, 'GroupID', '商品类别', '商品类别', 1000, 3, 1, '', 1, 0, 1, 'tpRead');
-- The room statistics by guest source.
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (214610, 2146, 10, 'CusSource', '客人来源', '客人来源', 1200, 8, 1, '', 1, 0, 1, 'tpRead');

-- Ageing: 40 to 60 and 60 to 90 days in place of an empty band and 40 to 90 days.
UPDATE GridDisp SET Caption = '40-60天', Name = '40-60天', IsHidden = 0 WHERE GridType IN (81, 82) AND Key = 'Days3';
UPDATE GridDisp SET Caption = '60-90天', Name = '60-90天' WHERE GridType IN (81, 82) AND Key = 'Days4';

-- The stock-taking bills (盘点单 52, 期初入库单 56): their lines show the book quantity and take the
-- counted one; the quantity is what was found over or short. 自动盘点 fills them.
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (28, 0, 1, 0, 0, 'JXC_IOCKCJB', '盘点明细');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2801, 28, 1, 'ID', 'ID', 'ID', 600, 3, 7, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2802, 28, 2, 'CLCode', '编码', '编码', 1200, 8, 1, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2803, 28, 3, 'CLName', '名称', '名称', 1800, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2804, 28, 4, 'Unit', '单位', '单位', 700, 8, 4, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2805, 28, 5, 'FZUnit', '辅助单位', '辅助单位', 1000, 8, 1, '', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2806, 28, 6, 'QMAmount', '账面数量', '账面数量', 1000, 5, 7, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2807, 28, 7, 'AmountExec', '盘点数量', '盘点数量', 1000, 5, 7, '', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2808, 28, 8, 'Amount', '盈亏数量', '盈亏数量', 1000, 5, 7, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2809, 28, 9, 'OriginPrice', '原价', '原价', 900, 5, 7, '0.00', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2810, 28, 10, 'Agio', '折扣', '折扣', 700, 5, 7, '', 1, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2811, 28, 11, 'CJPrice', '单价', '单价', 900, 5, 7, '0.00', 0, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2812, 28, 12, 'Cess', '税率', '税率', 700, 5, 7, '', 1, 0, 0, 'tpEdit');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2813, 28, 13, 'Price', '含税价', '含税价', 900, 5, 7, '0.00', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2814, 28, 14, 'SumCess', '税额', '税额', 1000, 5, 7, '0.00', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2815, 28, 15, 'SumP', '金额', '金额', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2816, 28, 16, 'SumYH', '优惠', '优惠', 1000, 5, 7, '0.00', 1, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2817, 28, 17, 'Remark', '备注', '备注', 1500, 8, 1, '', 0, 0, 0, 'tpEdit');
UPDATE OrderList SET ChildGridType = 28 WHERE ID = 56;
