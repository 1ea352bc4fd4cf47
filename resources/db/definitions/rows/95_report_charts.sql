-- Report grids of the chart analyses: takings by payment mode (21601), room use (21611),
-- the goods ranking (21621) and the stock value by warehouse (21631).
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (21601, 27, 1, 0, 0, 'Hotel_SFB', '收款方式统计');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2160101, 21601, 1, 'Name', '收款方式', '收款方式', 1800, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2160102, 21601, 2, 'BillCount', '笔数', '笔数', 1000, 5, 7, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2160103, 21601, 3, 'SumCount', '收款金额', '收款金额', 1400, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (21611, 27, 1, 0, 0, 'v_HotelXF', '客房使用统计');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2161101, 21611, 1, 'Name', '房型', '房型', 1800, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2161102, 21611, 2, 'SumCount', '房数', '房数', 1000, 5, 7, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2161103, 21611, 3, 'SumAmount', '数量', '数量', 1000, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2161104, 21611, 4, 'SumPrice', '房费', '房费', 1200, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (21621, 27, 1, 0, 0, 'v_HotelXF', '商品销售排行');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2162101, 21621, 1, 'Name', '商品名称', '商品名称', 2000, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2162102, 21621, 2, 'SumAmount', '销售数量', '销售数量', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2162103, 21621, 3, 'SumCount', '销售金额', '销售金额', 1300, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) VALUES (21631, 27, 1, 0, 0, 'JXC_CKCJB', '库存结构图');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2163101, 21631, 1, 'Name', '仓库', '仓库', 1800, 8, 1, '', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2163102, 21631, 2, 'SumAmount', '库存数量', '库存数量', 1100, 5, 7, '0.00', 0, 0, 0, 'tpRead');
INSERT INTO GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, SqlNo, SQLFlag, EditType) VALUES (2163103, 21631, 3, 'SumCount', '库存金额', '库存金额', 1300, 5, 7, '0.00', 0, 0, 0, 'tpRead');
