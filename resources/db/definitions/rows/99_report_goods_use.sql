-- Grid layout of the goods-use analysis: warehouse and goods (searchable), then the quantity
-- on hand and its average cost, which a goods-use bill takes over.
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (2417, 27, 1, 0, 0, 'JXC_CKCJB', '货品领用');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (241701, 2417, 1, 'CKName', '仓库', '仓库', 1200, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (241702, 2417, 2, 'CLCode', '商品编号', '商品编号', 1400, 8, 1, '', 0, 0, 1, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (241703, 2417, 3, 'CLName', '商品名称', '商品名称', 2000, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (241704, 2417, 4, 'XHType', '规格型号', '规格型号', 1400, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (241705, 2417, 5, 'Unit', '单位', '单位', 700, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (241706, 2417, 6, 'SumAmount', '数量', '数量', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (241707, 2417, 7, 'AvgPrice', '成本价', '成本价', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
